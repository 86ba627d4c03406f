// The texts of the files imported: read as UTF-8 or Latin-1, written in the
// program's character set.
#pragma once

#include <string>
#include <string_view>

namespace brambledge {

// A file's bytes as UTF-8: without the byte order mark in front, a text that
// is all UTF-8 stays as it is; any other is read as Latin-1, each byte the
// character of its number.
std::string utf8OfFile(std::string_view bytes);

// A UTF-8 text in the PC character set, one byte a character: the byte whose
// glyph is the character; a control character (tab, line end, ...) a blank;
// any other character, with no PC form, "?", counted.
struct PcText {
  std::string bytes;
  int questionMarks = 0;
};
PcText pcTextOf(std::string_view utf8);

// The text without blanks at either end.
std::string_view trimmed(std::string_view text);

}  // namespace brambledge
