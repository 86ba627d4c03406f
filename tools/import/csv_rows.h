// The rows of a CSV text, read by libcsv: fields separated by one chosen
// character, quoted with double quotes where they hold the separator, a
// quote (doubled) or a line end; blanks around an unquoted field dropped;
// empty lines passed over.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brambledge {

struct CsvRow {
  int line = 0;  // the line the row starts on, from 1
  std::vector<std::string> fields;
};

// A text that is not CSV: a quote where none may stand, or one never closed.
class CsvError : public std::runtime_error {
 public:
  CsvError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Every row of the text. Lines end with LF, CR LF or CR. Throws CsvError
// naming the line where the text stops being CSV.
std::vector<CsvRow> readCsvRows(std::string_view text, char separator);

}  // namespace brambledge
