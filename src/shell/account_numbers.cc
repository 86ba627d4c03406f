#include "shell/account_numbers.h"

#include "services/fast_paths.h"
#include "services/numbers.h"

namespace brambledge {

namespace {

// The value of a short text of digits, with blanks, tabs or line feeds
// anywhere and ended by its end or a zero byte, as the text-to-number rule
// reads it: the stored account numbers are such texts, and the reports read
// thousands of them. None for any other text.
std::optional<int> plainDigitsValue(std::string_view text) {
  constexpr std::size_t kLongest = 9;  // far inside a double's exact integers
  if (text.size() > kLongest) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c == '\0') break;
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
    } else if (c != ' ' && c != '\t' && c != '\n') {
      return std::nullopt;
    }
  }
  return value;
}

}  // namespace

double accountNumberValue(std::string_view accountNumberText, CallSite where) {
  if (const std::optional<int> value = plainDigitsValue(accountNumberText)) return *value;
  return textToNumber(accountNumberText, where);
}

std::int16_t roundedAccountNumber(std::string_view accountNumberText, CallSite where) {
  // A whole number in range is its own rounding.
  if (!generalPathsOnly) {
    const std::optional<int> value = plainDigitsValue(accountNumberText);
    if (value && *value <= 32767) return static_cast<std::int16_t>(*value);
  }
  return roundToInteger(accountNumberValue(accountNumberText, where), where);
}

std::optional<int> accountIndex(std::string_view accountNumberText, CallSite where) {
  const int index = roundedAccountNumber(accountNumberText, where);
  if (index < 0 || index > kMaxAccountIndex) return std::nullopt;
  return index;
}

}  // namespace brambledge
