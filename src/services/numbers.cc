#include "services/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "services/decimal_digits.h"
#include "services/fast_paths.h"
#include "services/fatal.h"

namespace brambledge {

namespace {

constexpr double kRangeLimit = 0x1p127;
constexpr double kSmallestKept = 0x1p-128;

enum class RangeClass { kInside, kOverflow, kUnderflow };

RangeClass rangeClass(double value) {
  double magnitude = std::fabs(value);
  if (!(magnitude < kRangeLimit)) return RangeClass::kOverflow;  // also NaN
  if (magnitude != 0 && magnitude < kSmallestKept) return RangeClass::kUnderflow;
  return RangeClass::kInside;
}

// ---- Plain number text ----

struct TextForm {
  int significantDigits;
  int fixedLimit;  // fixed form while the last digit's power is >= -limit and k + e <= limit
  char exponentLetter;
};

TextForm textForm(Precision precision) {
  if (precision == Precision::kSingle) return {7, 7, 'E'};
  return {16, 16, 'D'};
}

// ---- Text-to-number rule ----

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Walks a text character by character, skipping blanks, tabs and line feeds
// and folding lower case to upper case. `end` is the index just after the
// last character taken.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

  // The next character that is not skipped, in upper case; 0 at the end.
  char peek() {
    for (; position_ < text_.size(); ++position_) {
      const char c = text_[position_];
      // Digits and letters lie above the blank, and nothing skipped does.
      if (c > ' ') return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      if (!isSkipped(c)) return c;
    }
    return 0;
  }

  // Takes the character the last peek() gave; every caller peeks first, so
  // the blanks before it are already skipped.
  void take() {
    if (position_ < text_.size()) end_ = ++position_;
  }

  std::size_t end() const { return end_; }
  // The index of the character the last peek() gave.
  std::size_t position() const { return position_; }
  // The text read, up to its first zero byte.
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
};

int digitValue(char c) {
  if (isDecimalDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// "&H" hexadecimal, "&O" or "&" octal: a 16-bit two's complement integer.
NumberScan scanRadixInteger(NumberReader& reader) {
  reader.take();  // the '&'
  int radix = 8;
  if (reader.peek() == 'H') {
    radix = 16;
    reader.take();
  } else if (reader.peek() == 'O') {
    reader.take();
  }
  std::uint32_t value = 0;
  bool anyDigit = false;
  bool overflow = false;
  while (digitValue(reader.peek()) < radix) {
    anyDigit = true;
    if (!overflow) {
      value = value * radix + digitValue(reader.peek());
      overflow = value > 0xFFFF;
    }
    reader.take();
  }
  if (!anyDigit) return NumberScan{};
  if (overflow) return NumberScan{0, reader.end(), true};
  double signedValue = value >= 0x8000 ? static_cast<double>(value) - 0x10000 : value;
  return NumberScan{signedValue, reader.end(), false};
}

// Far beyond the range whatever the digits, and far from overflowing when a
// text's digit count is added.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

// Reads "E" or "D", an optional sign and at least one digit. Without a digit
// the letter is not part of the number and the reader stays where it was.
std::int64_t scanExponent(NumberReader& reader) {
  char letter = reader.peek();
  if (letter != 'E' && letter != 'D') return 0;
  NumberReader attempt = reader;
  attempt.take();
  bool negative = false;
  if (attempt.peek() == '+' || attempt.peek() == '-') {
    negative = attempt.peek() == '-';
    attempt.take();
  }
  if (!isDecimalDigit(attempt.peek())) return 0;
  std::int64_t exponent = 0;
  while (isDecimalDigit(attempt.peek())) {
    exponent = std::min<std::int64_t>(exponent * 10 + (attempt.peek() - '0'), kExponentCap);
    attempt.take();
  }
  reader = attempt;
  return negative ? -exponent : exponent;
}

// The significant digits of a decimal number: those from its first digit
// other than 0 to its last digit, as a reader meets them.
struct Significand {
  static constexpr std::size_t kHeldDigits = 19;  // all that 64 bits always hold

  std::uint64_t leading = 0;  // the first kHeldDigits of them as an integer
  std::size_t count = 0;
  std::size_t first = 0;  // where they stand in the text: the first
  std::size_t end = 0;    // and just after the last

  void add(char digit) {
    if (count < kHeldDigits) leading = leading * 10 + static_cast<std::uint64_t>(digit - '0');
    ++count;
  }
};

// 10^0 to 10^22: the powers of ten a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

// The double nearest to 0.digits x 10^pointPosition when an integer of the
// digits and a power of ten that a double both hold exactly make it: one
// multiplication or division then rounds once, to the value from_chars would
// give, at a fraction of the cost. Typed amounts take this way.
bool nearestByExactOperands(Significand significand, std::int64_t pointPosition, double& value) {
  if (significand.count > Significand::kHeldDigits) return false;
  std::uint64_t integer = significand.leading;
  std::int64_t power = pointPosition - static_cast<std::int64_t>(significand.count);
  while (integer % 10 == 0) {
    integer /= 10;
    ++power;
  }
  const std::int64_t powerLimit = static_cast<std::int64_t>(kExactPowersOfTen.size()) - 1;
  if (integer > (std::uint64_t{1} << 53) || power < -powerLimit || power > powerLimit) return false;
  const auto exact = static_cast<double>(integer);
  value = power < 0 ? exact / kExactPowersOfTen[-power] : exact * kExactPowersOfTen[power];
  return true;
}

// The double nearest to 0.digits x 10^pointPosition, for the digits of the
// significand however many there are.
double nearestByConversion(std::string_view text, Significand significand,
                           std::int64_t pointPosition) {
  std::string clean = "0.";
  for (char c : text.substr(significand.first, significand.end - significand.first)) {
    if (isDecimalDigit(c)) clean += c;
  }
  clean += 'e';
  clean += std::to_string(pointPosition);
  double value = 0;
  // from_chars is correctly rounded and, unlike strtod, ignores the locale.
  std::from_chars(clean.data(), clean.data() + clean.size(), value);
  return value;
}

// The double nearest to 0.digits x 10^pointPosition, digits of a non-zero
// significand, held to the range.
NumberScan nearestDouble(std::string_view text, Significand significand, std::int64_t pointPosition,
                         bool negative, std::size_t end) {
  // Far outside the range either way (2^127 is about 1.7E38, 2^-128 about
  // 2.9E-39); the cut keeps the exponent handed to from_chars small.
  if (pointPosition > 40) return NumberScan{0, end, true};
  if (pointPosition < -45) return NumberScan{0, end, false};
  double value = 0;
  if (!nearestByExactOperands(significand, pointPosition, value)) {
    value = nearestByConversion(text, significand, pointPosition);
  }
  switch (rangeClass(value)) {
    case RangeClass::kOverflow:
      return NumberScan{0, end, true};
    case RangeClass::kUnderflow:
      return NumberScan{0, end, false};
    case RangeClass::kInside:
      break;
  }
  return NumberScan{negative ? -value : value, end, false};
}

}  // namespace

std::string numberText(double value, Precision precision) {
  // A whole number below a million (the counts and record numbers the
  // listings print) is its digits in either precision: no rounding to the
  // precision's digits changes it, and it is always in fixed form.
  if (!generalPathsOnly && std::fabs(value) < 1e6 && value == std::trunc(value)) {
    std::array<char, 16> text;
    text[0] = value < 0 ? '-' : ' ';
    const auto end = std::to_chars(text.data() + 1, text.data() + text.size(),
                                   static_cast<long>(std::fabs(value)))
                         .ptr;
    return std::string(text.data(), end);
  }
  TextForm form = textForm(precision);
  DecimalDigits rounded = roundDigits(exactDigits(value), form.significantDigits);
  std::string text(1, value < 0 ? '-' : ' ');
  if (rounded.isZero()) return text + "0";

  int digitCount = static_cast<int>(rounded.digits.size());
  int lastPower = rounded.pointPosition - digitCount;  // value = digits x 10^lastPower
  if (lastPower >= -form.fixedLimit && rounded.pointPosition <= form.fixedLimit) {
    // Fixed form; a value below 1 has no 0 before the point.
    text += rounded.digitRun(rounded.pointPosition - 1, 0);
    if (lastPower < 0) {
      text += '.';
      text += rounded.digitRun(-1, lastPower);
    }
    return text;
  }
  text += rounded.digits.front();
  if (digitCount > 1) {
    text += '.';
    text += rounded.digits.substr(1);
  }
  return text + form.exponentLetter + exponentText(rounded.pointPosition - 1);
}

NumberScan scanNumber(std::string_view text) {
  NumberReader reader(text);
  if (reader.peek() == '&') return scanRadixInteger(reader);

  bool negative = false;
  if (reader.peek() == '+' || reader.peek() == '-') {
    negative = reader.peek() == '-';
    reader.take();
  }
  Significand significand;
  std::int64_t pointPosition = 0;  // value = 0.significand x 10^pointPosition
  bool pointSeen = false;
  bool anyDigit = false;
  for (char c = reader.peek();; c = reader.peek()) {
    if (isDecimalDigit(c)) {
      anyDigit = true;
      // Leading zeros only move the point.
      if (c != '0' || significand.count > 0) {
        if (significand.count == 0) significand.first = reader.position();
        significand.add(c);
      }
      if (!pointSeen && significand.count > 0) ++pointPosition;
      if (pointSeen && significand.count == 0) --pointPosition;
      reader.take();
      significand.end = reader.end();
    } else if (c == '.' && !pointSeen) {
      pointSeen = true;
      reader.take();
    } else {
      break;
    }
  }
  if (!anyDigit) return NumberScan{};

  std::int64_t exponent = scanExponent(reader);
  char ending = reader.peek();
  if (ending == '%' || ending == '#' || ending == '!') reader.take();

  if (significand.count == 0) return NumberScan{0, reader.end(), false};
  return nearestDouble(reader.text(), significand, pointPosition + exponent, negative,
                       reader.end());
}

std::optional<double> plainDecimalValue(std::string_view text) {
  // Fifteen digits stay below 2^53, so the count is exact.
  constexpr int kMostDigits = 15;
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end && isBlank(*at)) ++at;
  bool negative = false;
  if (at != end && (*at == '-' || *at == '+')) negative = *at++ == '-';
  std::uint64_t digits = 0;
  int count = 0;
  int decimals = 0;
  int afterPoint = 0;  // 1 once the point is read
  for (; at != end; ++at) {
    const char c = *at;
    const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
    if (digit < 10) {
      // Past fifteen digits the count may wrap, but the text is refused.
      digits = digits * 10 + digit;
      ++count;
      decimals += afterPoint;
    } else if (c == '.' && afterPoint == 0) {
      afterPoint = 1;
    } else if (c == '\0') {
      break;
    } else if (!isBlank(c)) {
      return std::nullopt;
    }
  }
  if (count > kMostDigits) return std::nullopt;
  // A negative zero is left to the whole rule.
  if (digits == 0) return negative ? std::nullopt : std::optional<double>(0.0);
  // Both operands are exact, so the quotient is the double nearest to the
  // decimal value, which is what the rule gives.
  const double magnitude =
      static_cast<double>(static_cast<std::int64_t>(digits)) / kPowersOfTen[decimals];
  return negative ? -magnitude : magnitude;
}

double textToNumber(std::string_view text, CallSite where) {
  NumberScan scan = scanNumber(text);
  if (scan.overflow) fatalError(kOverflow, where);
  return scan.value;
}

NumberTextFit numberTextFit(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  const NumberScan scan = scanNumber(text);
  if (scan.end == 0) return NumberTextFit::kNoDigits;
  const std::string_view rest = text.substr(scan.end);
  return rest.find_first_not_of(" \t\n") == std::string_view::npos ? NumberTextFit::kWhole
                                                                   : NumberTextFit::kTextAfter;
}

std::int16_t roundToInteger(double value, CallSite where) {
  // Half a unit or more outside -32768 to 32767 is outside; NaN fails both.
  if (!(value > -32768.5 && value < 32767.5)) fatalError(kOverflow, where);
  return static_cast<std::int16_t>(std::round(value));
}

float roundToSingle(double value, CallSite where) {
  // Checked before the conversion, which is undefined beyond float's range.
  if (rangeClass(value) == RangeClass::kOverflow) fatalError(kOverflow, where);
  // The nearest float (ties to even), then held to the range like any result.
  return static_cast<float>(holdToRange(static_cast<float>(value), where));
}

double holdToRange(double value, CallSite where) {
  switch (rangeClass(value)) {
    case RangeClass::kOverflow:
      fatalError(kOverflow, where);
    case RangeClass::kUnderflow:
      return 0;
    case RangeClass::kInside:
      break;
  }
  return value;
}

}  // namespace brambledge
