// The PC character set (code page 437): the ledger's texts are bytes in it.
// Bytes are shown on a terminal only as their glyphs in UTF-8, never raw, so
// a stored text can never act as a terminal control sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brambledge {

// The glyph of a byte (1 to 31 and 127 to 255 included); byte 0 is a blank.
char32_t cp437ToUnicode(std::uint8_t byte);

// The same glyph encoded in UTF-8, as a view of a table that lasts as long
// as the program.
std::string_view cp437GlyphUtf8(std::uint8_t byte);

// A text of such bytes in UTF-8, each byte as its glyph.
std::string cp437ToUtf8(std::string_view bytes);

// Appends that UTF-8 text to `out`.
void appendCp437AsUtf8(std::string& out, std::string_view bytes);

// Writes that UTF-8 text at `out`, which has room for three bytes for every
// byte (the longest glyph), and returns the number of bytes written.
std::size_t writeCp437AsUtf8(std::string_view bytes, char* out);

// A code point (below 0x10000) encoded in UTF-8.
std::string utf8(char32_t codePoint);

// The byte whose glyph is the code point, or -1 when the set has none.
int unicodeToCp437(char32_t codePoint);

}  // namespace brambledge
