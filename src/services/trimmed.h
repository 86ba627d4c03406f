// A text without what pads it at either end.
#pragma once

#include <string_view>

namespace brambledge {

// What pads a field stored in a record: blanks and zero bytes.
inline constexpr std::string_view kFieldPadding{" \0", 2};
// What pads a word in a line of a text file: blanks and tabs.
inline constexpr std::string_view kBlanksAndTabs = " \t";

// `text` without the characters of `padding` at its start and its end;
// empty when it holds nothing else.
constexpr std::string_view trimmed(std::string_view text, std::string_view padding) {
  const std::size_t first = text.find_first_not_of(padding);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(padding) - first + 1);
}

}  // namespace brambledge
