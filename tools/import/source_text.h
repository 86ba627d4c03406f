// The texts of the files imported: read as UTF-8 or Latin-1, written in the
// program's character set.
#pragma once

#include <string>
#include <string_view>

namespace brambledge {

// A file's bytes as UTF-8: UTF-16 with its byte order mark in front
// (either order of bytes) is converted; without the UTF-8 byte order mark,
// a text that is all UTF-8 stays as it is; any other is read as Latin-1,
// each byte the character of its number.
std::string utf8OfFile(std::string_view bytes);

// A UTF-8 text in the PC character set, one byte a character: the byte whose
// glyph is the character; a control character (tab, line end, ...) a blank;
// any other character, with no PC form, "?", counted.
struct PcText {
  std::string bytes;
  int questionMarks = 0;
};
PcText pcTextOf(std::string_view utf8);

// The characters of a UTF-8 text; a byte that is not UTF-8 stands for the
// Latin-1 character of its number.
std::u32string codePointsOf(std::string_view utf8);

// The text as a message shows it: a character that shows nothing or looks
// like a plain blank (a no-break space, a control character, a zero-width
// one) written as "<U+00A0>", so that "1 234,56" with a no-break space reads
// "1<U+00A0>234,56".
std::string visibleText(std::string_view utf8);

}  // namespace brambledge
