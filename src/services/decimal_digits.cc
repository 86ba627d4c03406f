#include "services/decimal_digits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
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
  const std::size_t exponentMark = text.find('e');
  if (exponentMark == text.npos || exponentMark == 0 || text.front() == '0') return number;
  std::string_view mantissa = text.substr(0, exponentMark);
  number.digits.reserve(mantissa.size());
  number.digits += mantissa.front();
  if (mantissa.size() > 2) number.digits.append(mantissa.substr(2));  // after the point

  int exponent = 0;
  bool negative = false;
  for (char c : text.substr(exponentMark + 1)) {
    if (c == '-') {
      negative = true;
    } else if (c >= '0' && c <= '9') {
      exponent = exponent * 10 + (c - '0');
    }
  }
  number.digits.resize(number.digits.find_last_not_of('0') + 1);
  number.pointPosition = (negative ? -exponent : exponent) + 1;
  return number;
}

// wholeHundredths in either precision.
template <typename Real>
std::optional<std::uint64_t> hundredthsIn(Real value) {
  constexpr int kKeptDigits = std::numeric_limits<Real>::digits10;
  static_assert(kKeptDigits == 15 || kKeptDigits == 6);
  constexpr Real kLimit = kKeptDigits == 15 ? Real(1e13) : Real(1e4);  // 10^(kept - 2)
  const Real magnitude = std::fabs(value);
  if (!(magnitude < kLimit)) return std::nullopt;
  const Real hundredths = std::round(magnitude * 100);
  // Both operands are exact, so the quotient is the value the decimal reads
  // back as.
  if (hundredths / 100 != magnitude) return std::nullopt;
  return static_cast<std::uint64_t>(hundredths);
}

template <typename Real>
DecimalDigits shortestDigits(Real value) {
  if (const std::optional<std::uint64_t> count = hundredthsIn(value)) {
    if (*count == 0) return DecimalDigits{};
    std::array<char, 24> text;
    const char* end = std::to_chars(text.data(), text.data() + text.size(), *count).ptr;
    const std::string_view whole(text.data(), static_cast<std::size_t>(end - text.data()));
    return DecimalDigits{std::string(whole.substr(0, whole.find_last_not_of('0') + 1)),
                         static_cast<int>(whole.size()) - 2};
  }
  ConversionBuffer buffer;
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                              std::chars_format::scientific);
  if (result.ec != std::errc{}) return DecimalDigits{};
  return fromScientific(std::string_view(buffer.data(), result.ptr - buffer.data()));
}

}  // namespace

std::string DecimalDigits::digitRun(int highPower, int lowPower) const {
  std::string run;
  appendDigitRun(run, highPower, lowPower);
  return run;
}

void DecimalDigits::appendDigitRun(std::string& out, int highPower, int lowPower) const {
  brambledge::appendDigitRun(out, digits, pointPosition, highPower, lowPower);
}

DecimalDigits exactDigits(double value) {
  ConversionBuffer buffer;
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                              std::chars_format::scientific, kExactDigitsAfterFirst);
  if (result.ec != std::errc{}) return DecimalDigits{};
  return fromScientific(std::string_view(buffer.data(), result.ptr - buffer.data()));
}

std::optional<std::uint64_t> wholeHundredths(double value) { return hundredthsIn(value); }

std::optional<std::uint64_t> wholeHundredths(float single) { return hundredthsIn(single); }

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

// The run in three parts, each appended only when it holds something: zeros
// above the first digit, the digits inside the run, zeros below the last.
void appendDigitRun(std::string& out, std::string_view digits, int pointPosition, int highPower,
                    int lowPower) {
  if (highPower < lowPower) return;
  const int highest = pointPosition - 1;  // the power of the first digit
  const int lowest = pointPosition - static_cast<int>(digits.size());
  int power = highPower;  // the next power to append
  const int zerosAbove = std::min(highPower - highest, highPower - lowPower + 1);
  if (zerosAbove > 0) {
    out.append(static_cast<std::size_t>(zerosAbove), '0');
    power -= zerosAbove;
  }
  if (power >= lowest && power >= lowPower) {
    const int bottom = std::max(lowest, lowPower);
    out.append(digits.substr(static_cast<std::size_t>(highest - power),
                             static_cast<std::size_t>(power - bottom + 1)));
    power = bottom - 1;
  }
  if (power >= lowPower) out.append(static_cast<std::size_t>(power - lowPower + 1), '0');
}

std::string exponentText(int power) {
  std::string text(1, power < 0 ? '-' : '+');
  int magnitude = std::abs(power);
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
}

}  // namespace brambledge
