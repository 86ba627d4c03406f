// The control characters, bytes 0 to 31: no file name may hold one.
#pragma once

#include <algorithm>
#include <string_view>

namespace brambledge {

constexpr bool isControlCharacter(char c) { return static_cast<unsigned char>(c) < 32; }

constexpr bool holdsControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), isControlCharacter);
}

}  // namespace brambledge
