/*
 * Masks control bytes in place, one for one, so a text keeps its length.
 */
#include "services/one_line_text.h"

namespace brambledge {

std::string oneLineText(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    // As signed char, UTF-8 bytes from 0x80 up would test below 0x20 and be masked.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = '?';
  }
  return line;
}

std::string quotedName(std::string_view text) { return "\"" + oneLineText(text) + "\""; }

}  // namespace brambledge
