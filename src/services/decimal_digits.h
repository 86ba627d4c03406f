// Decimal digits of binary floating-point values, and their rounding.
//
// The number text and the field masks both print a binary value as rounded
// decimal digits with halves away from zero. Ordinary library formatting
// rounds half to even, so they take the digits from here instead: either the
// exact decimal expansion of the binary value or the shortest decimal that
// reads back as it, and round those digits themselves. The conversions do not
// depend on the C locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brambledge {

// A non-negative decimal number: 0.digits x 10^pointPosition. The digits have
// no leading or trailing zero; zero has no digits (and pointPosition 0).
// Example: 234.5 is {"2345", 3}, 0.05 is {"5", -1}.
struct DecimalDigits {
  std::string digits;
  int pointPosition = 0;

  bool isZero() const { return digits.empty(); }

  // The digits from 10^highPower down to 10^lowPower, zeros included; empty
  // when highPower < lowPower.
  std::string digitRun(int highPower, int lowPower) const;
  // The same digits, appended to `out`.
  void appendDigitRun(std::string& out, int highPower, int lowPower) const;
};

// The exact decimal expansion of |value|. `value` must be finite.
DecimalDigits exactDigits(double value);

// The shortest decimal that reads back as |value| in double precision, or as
// |single| in single precision: the decimal a typed amount was read from.
// The value must be finite.
DecimalDigits shortestDoubleDigits(double value);
DecimalDigits shortestSingleDigits(float single);

// The count of hundredths in |value| when the value is a whole number of
// them and the count has no more digits than the precision always keeps (15
// for a double, 6 for a float): two decimals of that few digits never read
// back as one value, so the digits of the count are then the shortest that
// read back as it. Amounts and record numbers are such values. Nothing for
// any other value. The value must be finite.
std::optional<std::uint64_t> wholeHundredths(double value);
std::optional<std::uint64_t> wholeHundredths(float single);

// The digits from 10^highPower down to 10^lowPower of the number
// 0.digits x 10^pointPosition, zeros included, appended to `out`: what
// DecimalDigits::appendDigitRun does, for digits held elsewhere.
void appendDigitRun(std::string& out, std::string_view digits, int pointPosition, int highPower,
                    int lowPower);

// `number` rounded to `keptDigits` significant digits, halves away from
// zero, trailing zeros dropped. keptDigits may be 0 or negative: rounding
// below the first digit gives zero, or one unit at the first digit's next
// place up when that digit is 5 or more (0.005 kept to 0 digits is 0.01).
DecimalDigits roundDigits(const DecimalDigits& number, int keptDigits);

// `number` rounded at the digit 10^lowestPower, halves away from zero:
// 0.005 rounded at 10^-2 is 0.01.
DecimalDigits roundAtPower(const DecimalDigits& number, int lowestPower);

// The exponent of an exponent form: "+" or "-" and at least two digits
// ("+07", "-39").
std::string exponentText(int power);

}  // namespace brambledge
