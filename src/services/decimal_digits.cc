#include "services/decimal_digits.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace brambledge {

namespace {

// 767 significant digits hold the exact decimal expansion of every double.
constexpr int kExactDigitsAfterFirst = 766;

// Room for "d." and the digits, the exponent and a spare.
using ConversionBuffer = std::array<char, kExactDigitsAfterFirst + 16>;

// Reads std::to_chars' scientific form ("d.ddde+XX" or "de+XX"), which does
// not depend on the locale.
DecimalDigits fromScientific(std::string_view text) {
  DecimalDigits number;
  std::size_t exponentMark = text.find('e');
  if (exponentMark == text.npos) return number;
  for (char c : text.substr(0, exponentMark)) {
    if (c >= '0' && c <= '9') number.digits += c;
  }
  std::string_view exponentText = text.substr(exponentMark + 1);
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

  std::size_t last = number.digits.find_last_not_of('0');
  if (last == std::string::npos || number.digits.front() == '0') return DecimalDigits{};
  number.digits.resize(last + 1);
  number.pointPosition = exponent + 1;
  return number;
}

template <typename Real>
DecimalDigits shortestDigits(Real value) {
  ConversionBuffer buffer;
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                              std::chars_format::scientific);
  if (result.ec != std::errc{}) return DecimalDigits{};
  return fromScientific(std::string_view(buffer.data(), result.ptr - buffer.data()));
}

}  // namespace

char DecimalDigits::digitAt(int power) const {
  int index = pointPosition - 1 - power;
  if (index < 0 || index >= static_cast<int>(digits.size())) return '0';
  return digits[index];
}

std::string DecimalDigits::digitRun(int highPower, int lowPower) const {
  std::string run;
  for (int power = highPower; power >= lowPower; --power) run += digitAt(power);
  return run;
}

DecimalDigits exactDigits(double value) {
  ConversionBuffer buffer;
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                              std::chars_format::scientific, kExactDigitsAfterFirst);
  if (result.ec != std::errc{}) return DecimalDigits{};
  return fromScientific(std::string_view(buffer.data(), result.ptr - buffer.data()));
}

DecimalDigits shortestDoubleDigits(double value) { return shortestDigits(value); }

DecimalDigits shortestSingleDigits(float single) { return shortestDigits(single); }

DecimalDigits roundDigits(const DecimalDigits& number, int keptDigits) {
  int length = static_cast<int>(number.digits.size());
  if (number.isZero() || keptDigits >= length) return number;
  if (keptDigits < 0) return DecimalDigits{};

  // On the exact digits a half lies at or above a 5 in the first dropped
  // place, so that digit alone decides: halves go away from zero.
  bool roundUp = number.digits[keptDigits] >= '5';
  DecimalDigits rounded{number.digits.substr(0, keptDigits), number.pointPosition};
  if (roundUp) {
    int place = keptDigits - 1;
    while (place >= 0 && rounded.digits[place] == '9') rounded.digits[place--] = '0';
    if (place >= 0) {
      ++rounded.digits[place];
    } else {
      rounded.digits.insert(rounded.digits.begin(), '1');
      ++rounded.pointPosition;
    }
  }
  std::size_t last = rounded.digits.find_last_not_of('0');
  if (last == std::string::npos) return DecimalDigits{};
  rounded.digits.resize(last + 1);
  return rounded;
}

DecimalDigits roundAtPower(const DecimalDigits& number, int lowestPower) {
  return roundDigits(number, number.pointPosition - lowestPower);
}

std::string exponentText(int power) {
  std::string text(1, power < 0 ? '-' : '+');
  int magnitude = std::abs(power);
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
}

}  // namespace brambledge
