#include "shell/account_numbers.h"

#include "services/numbers.h"

namespace brambledge {

double accountNumberValue(std::string_view accountNumberText, CallSite where) {
  // The stored numbers are plain decimals, and the reports read thousands.
  if (const std::optional<double> value = plainDecimalValue(accountNumberText)) return *value;
  return textToNumber(accountNumberText, where);
}

std::int16_t roundedAccountNumber(std::string_view accountNumberText, CallSite where) {
  return roundToInteger(accountNumberValue(accountNumberText, where), where);
}

std::optional<int> accountIndex(std::string_view accountNumberText, CallSite where) {
  const int index = roundedAccountNumber(accountNumberText, where);
  if (index < 0 || index > kMaxAccountIndex) return std::nullopt;
  return index;
}

}  // namespace brambledge
