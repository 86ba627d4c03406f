#include "printed_sheet.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace brambledge {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kFormFeed = 12;
constexpr char kBlank = ' ';
// Blank and the no-break blank, byte 255: neither shows anything.
constexpr std::string_view kBlanks = " \xFF";

bool isBlankSheet(const PrintedSheet& sheet) {
  // Lines never end in blanks, so a line with anything in it shows something.
  return std::all_of(sheet.lines.begin(), sheet.lines.end(),
                     [](const std::string& line) { return line.empty(); });
}

// The print head over the paper: the current sheet, line and column.
class PrintHead {
 public:
  void feed(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    if (byte == kCarriageReturn) {
      column_ = 0;
    } else if (byte == kLineFeed) {
      nextLine();
    } else if (byte == kFormFeed) {
      nextSheet();
    } else if (code >= 32) {
      strike(byte);
    }
  }

  // The sheets fed out so far and the one under the head.
  std::vector<PrintedSheet> finish() {
    nextSheet();
    return std::move(sheets_);
  }

 private:
  void strike(char byte) {
    if (column_ == kColumnsPerLine) nextLine();
    // A blank strikes nothing: it moves the head and leaves any character
    // already printed in that column.
    if (byte != kBlank) {
      std::string& line = sheet_.lines[line_];
      if (line.size() <= static_cast<std::size_t>(column_)) line.resize(column_ + 1, kBlank);
      line[column_] = byte;
    }
    ++column_;
  }

  void nextLine() {
    column_ = 0;
    if (++line_ == kLinesPerSheet) nextSheet();
  }

  void nextSheet() {
    column_ = 0;
    line_ = 0;
    if (isBlankSheet(sheet_)) return;
    sheets_.push_back(std::move(sheet_));
    sheet_ = PrintedSheet{};
  }

  std::vector<PrintedSheet> sheets_;
  PrintedSheet sheet_;
  int line_ = 0;
  int column_ = 0;
};

}  // namespace

std::vector<PrintedSheet> layOutSpool(std::string_view spool) {
  PrintHead head;
  for (char byte : spool) head.feed(byte);
  return head.finish();
}

std::optional<std::string> firstPrintedLine(const std::vector<PrintedSheet>& sheets) {
  if (sheets.empty()) return std::nullopt;
  for (const std::string& line : sheets.front().lines) {
    const auto first = line.find_first_not_of(kBlanks);
    if (first == std::string::npos) continue;
    return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
  }
  return std::nullopt;
}

}  // namespace brambledge
