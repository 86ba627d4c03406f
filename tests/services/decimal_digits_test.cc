/*
 * Compares the shortest digits of a number with those the standard library finds, and checks how
 * runs of digits are cut from them. A DecimalDigits holds digits without outer zeros and the place
 * of the decimal point, so 234.5 is 2345 with the point at 3.
 */
#include "services/decimal_digits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace brambledge {
namespace {

// The shortest digits that read back as the value, as the library's
// scientific form gives them.
template <typename Real>
DecimalDigits libraryShortest(Real value) {
  char buffer[64];
  // The sign is dropped because the digits carry none.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t mark = text.find('e');
  DecimalDigits number;
  for (char c : text.substr(0, mark)) {
    if (c != '.') number.digits += c;
  }
  // For zero no other digit is found, npos + 1 becomes 0, and the whole string is erased.
  number.digits.erase(number.digits.find_last_not_of('0') + 1);
  if (number.isZero()) return DecimalDigits{};
  // Scientific form has one digit before the point, hence the 1: 2.345e+02 gives 3.
  number.pointPosition = std::stoi(std::string(text.substr(mark + 1))) + 1;
  return number;
}

template <typename Real>
void expectLibraryShortest(Real value, const DecimalDigits& digits) {
  const DecimalDigits expected = libraryShortest(value);
  EXPECT_EQ(digits.digits, expected.digits) << std::hexfloat << value;
  EXPECT_EQ(digits.pointPosition, expected.pointPosition) << std::hexfloat << value;
}

// Amounts of whole cents take a way of their own; every value must still get
// the library's digits, in both precisions and on both sides of its limits.
TEST(ShortestDigits, AgreeWithTheLibraryForCentsAndEveryOtherValue) {
  std::vector<double> values = {
      0,
      0.001,
      1.0 / 3,
      0.1 + 0.2,
      123.456,
      1e-5,
      1e300,
      5e-324,
      9999.99,
      9999.995,
      10000,
      9999999999999.99,
      9999999999999.995,
      1e13,
      12345678901.23,
      0.07,
      65536.01,
  };
  for (int cents = 0; cents <= 30000; ++cents) values.push_back(cents / 100.0);
  // Growing about threefold, the amounts reach every size up to 10^15 cents in few steps.
  for (long long cents = 1; cents < 1'000'000'000'000'000; cents = cents * 3 + 7) {
    values.push_back(static_cast<double>(cents) / 100);
  }
  for (double value : values) {
    for (double signedValue : {value, -value}) {
      expectLibraryShortest(signedValue, shortestDoubleDigits(signedValue));
      // Converting a double beyond the range of float is undefined, so 1e300 is tried in double
      // only.
      if (std::fabs(signedValue) > FLT_MAX) continue;
      const auto single = static_cast<float>(signedValue);
      expectLibraryShortest(single, shortestSingleDigits(single));
    }
  }
}

// Power 2 is the hundreds, here the 2, and power -1 the 5. Places outside the digits give zeros,
// so 4 down to -2 reads 0023450; a low power above the high one gives nothing.
TEST(DigitRun, ZerosStandOutsideTheDigits) {
  const DecimalDigits number{"2345", 3};  // 234.5
  const struct {
    int highPower;
    int lowPower;
    const char* run;
  } cases[] = {
      {2, 0, "234"},  {-1, -3, "500"}, {5, 3, "000"}, {4, -2, "0023450"},
      {-4, -5, "00"}, {0, 1, ""},      {2, 2, "2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(number.digitRun(c.highPower, c.lowPower), c.run) << c.highPower << ".." << c.lowPower;
  }
  EXPECT_EQ(DecimalDigits{}.digitRun(1, -1), "000");
  std::string out = "x";
  number.appendDigitRun(out, 1, -1);
  EXPECT_EQ(out, "x345");
}

}  // namespace
}  // namespace brambledge
