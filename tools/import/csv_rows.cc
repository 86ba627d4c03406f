#include "csv_rows.h"

#include <csv.h>

#include <new>

namespace brambledge {

namespace {

struct RowCollector {
  std::vector<CsvRow> rows;
  CsvRow current;
  int line = 0;      // the line being fed
  int rowStart = 0;  // the line the row being read began on; 0 before it began
};

void takeField(void* bytes, std::size_t length, void* data) {
  auto& collector = *static_cast<RowCollector*>(data);
  collector.current.fields.emplace_back(static_cast<const char*>(bytes), length);
}

void takeRow(int, void* data) {
  auto& collector = *static_cast<RowCollector*>(data);
  collector.current.line = collector.rowStart > 0 ? collector.rowStart : collector.line;
  collector.rows.push_back(std::move(collector.current));
  collector.current = {};
  collector.rowStart = 0;
}

// The length of the line at the start of `text`, its end included.
std::size_t lineLength(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return text.size();
  if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') return end + 2;
  return end + 1;
}

bool isBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// libcsv's parser, its buffer freed with it.
class Parser {
 public:
  explicit Parser(char separator) {
    if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
    csv_set_delim(&parser_, static_cast<unsigned char>(separator));
  }
  ~Parser() { csv_free(&parser_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  csv_parser* get() { return &parser_; }

 private:
  csv_parser parser_{};
};

}  // namespace

std::vector<CsvRow> readCsvRows(std::string_view text, char separator) {
  Parser parser(separator);
  RowCollector collector;
  const auto fail = [&](int line) {
    throw CsvError(line,
                   std::string("the text is not CSV: ") + csv_strerror(csv_error(parser.get())));
  };
  while (!text.empty()) {
    const std::string_view line = text.substr(0, lineLength(text));
    text.remove_prefix(line.size());
    ++collector.line;
    // A row begins on the first line that is not blank once the last ended
    // (a blank line inside a quoted field belongs to the row already begun).
    if (collector.rowStart == 0 && collector.current.fields.empty() && !isBlankLine(line)) {
      collector.rowStart = collector.line;
    }
    if (csv_parse(parser.get(), line.data(), line.size(), takeField, takeRow, &collector) !=
        line.size()) {
      fail(collector.rowStart > 0 ? collector.rowStart : collector.line);
    }
  }
  if (csv_fini(parser.get(), takeField, takeRow, &collector) != 0) {
    fail(collector.rowStart > 0 ? collector.rowStart : collector.line);
  }
  return std::move(collector.rows);
}

}  // namespace brambledge
