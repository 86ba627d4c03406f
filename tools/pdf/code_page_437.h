// The PC character set (code page 437) in Unicode, for showing printer bytes
// in a font that has every glyph of the set.
#pragma once

#include <string>
#include <string_view>

namespace brambledge {

// The Unicode character of the glyph the PC shows for a byte: 1 to 31 and 127
// are the PC's symbols (smileys, card suits, arrows, the house), 128 to 255
// the accented letters, box drawing, Greek and mathematical signs. Byte 0
// shows as a blank. Defined for every byte.
char32_t codePage437ToUnicode(unsigned char byte);

// The bytes as UTF-8, each byte as its glyph by codePage437ToUnicode.
std::string codePage437ToUtf8(std::string_view bytes);

}  // namespace brambledge
