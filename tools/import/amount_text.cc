#include "amount_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "services/decimal_digits.h"
#include "services/numbers.h"
#include "source_text.h"

namespace brambledge {

namespace {

constexpr std::size_t kAmountWidth = 10;
constexpr double kHalfCent = 0.005;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A character that can belong to the number: a digit, a sign, a mark.
bool isNumberCharacter(char c) {
  return isDigit(c) || c == '-' || c == '+' || c == '.' || c == ',' || c == '(' || c == ')';
}

// Drops a currency (whatever is no part of a number) and the blanks after
// it from the front, or before it from the back.
void dropCurrencyInFront(std::string_view& text) {
  while (!text.empty() && !isNumberCharacter(text.front())) text.remove_prefix(1);
}
void dropCurrencyBehind(std::string_view& text) {
  while (!text.empty() && !isNumberCharacter(text.back())) text.remove_suffix(1);
}

// The decimals as digits: "00042" and "50" -> {"425", 2}.
DecimalDigits digitsOf(const std::string& whole, const std::string& fraction) {
  DecimalDigits number{whole + fraction, static_cast<int>(whole.size())};
  const std::size_t first = number.digits.find_first_not_of('0');
  if (first == std::string::npos) return {};
  number.digits.erase(0, first);
  number.pointPosition -= static_cast<int>(first);
  number.digits.resize(number.digits.find_last_not_of('0') + 1);
  return number;
}

// The amount rounded to `places` after the point, halves away from zero.
std::string rounded(const DecimalDigits& amount, int places) {
  const DecimalDigits kept = roundAtPower(amount, -places);
  const std::string whole = kept.digitRun(std::max(kept.pointPosition - 1, 0), 0);
  return places == 0 ? whole : whole + "." + kept.digitRun(-1, -places);
}

// A whole number in exponent form when its trailing zeros make it shorter:
// "120000000000" -> "12E10".
std::string exponentForm(const std::string& whole) {
  const std::size_t last = whole.find_last_not_of('0');
  if (last == std::string::npos || last + 1 == whole.size()) return whole;
  return whole.substr(0, last + 1) + "E" + std::to_string(whole.size() - last - 1);
}

}  // namespace

std::optional<ReadAmount> readAmount(std::string_view text, char mark) {
  ReadAmount amount;
  text = trimmed(text);
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    amount.negative = true;
    text = trimmed(text.substr(1, text.size() - 2));
  }
  dropCurrencyInFront(text);
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    amount.negative = amount.negative != (text.front() == '-');
    text.remove_prefix(1);
    dropCurrencyInFront(text);
  }
  dropCurrencyBehind(text);
  if (!text.empty() && text.back() == '-') {
    amount.negative = !amount.negative;
    text.remove_suffix(1);
    text = trimmed(text);
  }
  const char thousands = mark == '.' ? ',' : '.';
  bool markSeen = false;
  bool digitSeen = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      amount.decimals += c;
      digitSeen = true;
    } else if (c == mark && !markSeen) {
      amount.decimals += '.';
      markSeen = true;
    } else if ((c == thousands || c == ' ' || c == '\'') && !markSeen && digitSeen &&
               i + 1 < text.size() && isDigit(text[i + 1])) {
      continue;
    } else {
      return std::nullopt;
    }
  }
  if (!digitSeen) return std::nullopt;
  return amount;
}

std::optional<std::string> amountFieldText(std::string_view decimals) {
  const NumberScan scan = scanNumber(decimals);
  if (scan.overflow || scan.end != decimals.size()) return std::nullopt;
  const std::size_t point = decimals.find('.');
  const DecimalDigits amount =
      digitsOf(std::string(decimals.substr(0, point)),
               point == std::string_view::npos ? "" : std::string(decimals.substr(point + 1)));

  const std::vector<std::string> forms = {rounded(amount, 2), rounded(amount, 1),
                                          rounded(amount, 0), exponentForm(rounded(amount, 0))};
  for (const std::string& form : forms) {
    if (form.size() > kAmountWidth) continue;
    const NumberScan back = scanNumber(form);
    // Half a cent, and the rounding of the two conversions to doubles.
    if (!back.overflow &&
        std::abs(back.value - scan.value) <= kHalfCent + std::abs(scan.value) * 0x1p-50) {
      return form;
    }
  }
  return std::nullopt;
}

}  // namespace brambledge
