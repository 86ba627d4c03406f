// A text as one word of a shell line, whatever it holds: a test's folder
// may have blanks or quotes in its path.
#pragma once

#include <string>

namespace brambledge::testing {

inline std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace brambledge::testing
