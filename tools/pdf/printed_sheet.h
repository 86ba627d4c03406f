// The line printer's paper: the spool's bytes laid out on sheets as the
// printer would place them. No I/O; the PDF writer and the tests read the
// sheets back.
//
// A sheet is US letter paper at 6 lines and 10 characters per inch: 66 lines
// of 80 columns. The bytes are the PC character set (code page 437).
// - Carriage return goes back to column 1 of the same line, so what follows
//   overprints it; line feed goes on to column 1 of the next line.
// - Form feed goes on to the top of the next sheet; on a sheet that holds
//   nothing yet it only goes back to that sheet's top, so no blank sheet is
//   fed.
// - A line past the 66th goes on to the next sheet, as continuous paper does.
// - A character arriving after the 80th column goes on to the next line.
// - Other bytes below 32 print nothing and leave the carriage where it is.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brambledge {

inline constexpr int kLinesPerSheet = 66;
inline constexpr int kColumnsPerLine = 80;

// One printed sheet. Each line holds the code page 437 bytes struck in its
// columns, from column 1 up to the last one that shows a character; columns
// that were never struck, or only passed over by blanks, hold blanks.
struct PrintedSheet {
  std::array<std::string, kLinesPerSheet> lines;
};

// Lays the spool's bytes out on sheets, in order. Only sheets with at least
// one character other than a blank are returned, so an empty spool, or one of
// control bytes and blanks alone, gives none. A spool that ends inside a line
// still shows that line. Never fails.
std::vector<PrintedSheet> layOutSpool(std::string_view spool);

// The first line of the first sheet that shows more than blanks (byte 32 and
// the no-break blank 255), without its leading and trailing blanks; nothing
// when there is no such line.
std::optional<std::string> firstPrintedLine(const std::vector<PrintedSheet>& sheets);

}  // namespace brambledge
