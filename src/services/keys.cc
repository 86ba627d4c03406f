/*
 * Maps one byte to a key and keeps no state; a byte not listed, such as 10, becomes a character
 * key, so KeyDecoder turns line feeds and escapes aside before calling.
 */
#include "services/keys.h"

namespace brambledge {

Key keyFromByte(std::uint8_t byte) {
  switch (byte) {
    case 13:
      return Key::of(KeyCode::kEnter);
    case 8:
    case 127:
      return Key::of(KeyCode::kBackspace);
    case 9:
      return Key::of(KeyCode::kTab);
    case 27:
      return Key::of(KeyCode::kEscape);
    case 3:
      return Key::of(KeyCode::kBreak);
    case 14:
      return Key::of(KeyCode::kEnd);
    case 5:
      return Key::of(KeyCode::kEraseToEnd);
    case 18:
      return Key::of(KeyCode::kInsert);
    default:
      return Key::characterKey(byte);
  }
}

}  // namespace brambledge
