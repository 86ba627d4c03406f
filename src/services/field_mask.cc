#include "services/field_mask.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

#include "services/decimal_digits.h"
#include "services/fast_paths.h"
#include "services/fatal.h"

namespace brambledge {

namespace {

// A numeric field of this many characters or more cannot be printed.
constexpr std::size_t kNumericFieldLimit = 25;

// Only a backslash, a '#' or a point can start a field.
bool mayStartField(char character) {
  return character == '\\' || character == '#' || character == '.';
}

// The field starting at `position`, if one does: a backslash, blanks and a
// backslash; or a run of '#' with an optional point and a further run. A
// point starts a field only when a '#' follows it.
std::optional<MaskField> fieldAt(std::string_view mask, std::size_t position) {
  if (!mayStartField(mask[position])) return std::nullopt;
  MaskField field;
  field.start = position;
  if (mask[position] == '\\') {
    std::size_t close = mask.find_first_not_of(' ', position + 1);
    if (close == mask.npos || mask[close] != '\\') return std::nullopt;
    field.length = close - position + 1;
    return field;
  }
  bool pointFirst =
      mask[position] == '.' && position + 1 < mask.size() && mask[position + 1] == '#';
  if (mask[position] != '#' && !pointFirst) return std::nullopt;

  field.numeric = true;
  std::size_t next = position;
  for (; next < mask.size() && mask[next] == '#'; ++next) ++field.digits;
  if (next < mask.size() && mask[next] == '.') {
    field.hasPoint = true;
    for (++next; next < mask.size() && mask[next] == '#'; ++next) ++field.decimals;
  }
  field.length = next - position;
  return field;
}

// A single-precision value is the float it holds, and its shortest digits
// are those of that float.
DecimalDigits itemDigits(double value, Precision precision) {
  if (precision == Precision::kSingle && std::fabs(value) <= FLT_MAX) {
    return shortestSingleDigits(static_cast<float>(value));
  }
  return shortestDoubleDigits(value);
}

// The item's count of hundredths, in its precision as itemDigits takes it.
std::optional<std::uint64_t> itemHundredths(double value, Precision precision) {
  if (precision == Precision::kSingle && std::fabs(value) <= FLT_MAX) {
    return wholeHundredths(static_cast<float>(value));
  }
  return wholeHundredths(value);
}

// The fixed form, from digits rounded at the field's last place. False, with
// nothing appended, when the integer part and sign need 5 or more positions
// beyond the field's: that takes the exponent form.
template <typename Digits>
bool appendFixedForm(std::string& out, const Digits& rounded, bool negative, int digits,
                     int decimals, bool hasPoint) {
  const int sign = negative ? 1 : 0;
  const int integerDigits = rounded.isZero() ? 0 : std::max(rounded.pointPosition, 0);
  const int excess = integerDigits + sign - digits;
  if (excess >= 5) return false;

  // Values below 1 print as 0.50, never .50, when the field has room.
  const bool zeroBeforePoint = excess <= 0 && integerDigits == 0 && sign < digits;
  const int integerLength = zeroBeforePoint ? 1 : integerDigits;
  if (excess > 0) {
    out += '%';
  } else {
    out.append(static_cast<std::size_t>(digits - sign - integerLength), ' ');
  }
  if (negative) out += '-';
  if (zeroBeforePoint) {
    out += '0';
  } else {
    rounded.appendDigitRun(out, integerDigits - 1, 0);
  }
  if (hasPoint) {
    out += '.';
    rounded.appendDigitRun(out, -1, -decimals);
  }
  return true;
}

void appendExponentForm(std::string& out, const DecimalDigits& value, bool negative,
                        Precision precision, int digits, int decimals, bool hasPoint) {
  int placesBefore = std::max(digits - 1, 0);
  if (placesBefore + decimals == 0) placesBefore = 1;
  DecimalDigits mantissa = roundDigits(value, placesBefore + decimals);
  int lowestBefore = mantissa.pointPosition - placesBefore;  // the power the scaling removes

  out += negative ? "%-" : "% ";
  mantissa.appendDigitRun(out, mantissa.pointPosition - 1, lowestBefore);
  if (hasPoint) {
    out += '.';
    mantissa.appendDigitRun(out, lowestBefore - 1, lowestBefore - decimals);
  }
  out += precision == Precision::kSingle ? 'E' : 'D';
  out += exponentText(lowestBefore);
}

}  // namespace

namespace {

// The fixed form of a count of hundredths whose digits beyond the field's
// decimals are zeros, for at most two decimals: what appendFixedForm lays
// out from the same digits, written from the right into the field's
// characters that end at `end` (padded with blanks unless `blanksThere`:
// the field stands blank already). False, with nothing written, where
// appendFixedForm gives up or would widen the field with "%".
// The digits of `value` written from the right, ending at `end`, two at a
// time; returns where they start. Nothing for 0.
template <typename Unsigned>
char* writeDigits(char* end, Unsigned value) {
  static constexpr char kPairs[] =
      "0001020304050607080910111213141516171819"
      "2021222324252627282930313233343536373839"
      "4041424344454647484950515253545556575859"
      "6061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  for (; value >= 100; value /= 100) {
    const auto pair = static_cast<unsigned>(value % 100);
    *--end = kPairs[2 * pair + 1];
    *--end = kPairs[2 * pair];
  }
  if (value >= 10) {
    *--end = kPairs[2 * value + 1];
    *--end = kPairs[2 * value];
  } else if (value > 0) {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

bool writeCountedHundredths(char* end, std::uint64_t count, bool negative, int digits, int decimals,
                            bool hasPoint, bool blanksThere) {
  // 10^0 to 10^19, all that 64 bits hold.
  static constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
      entry = power;
      power *= 10;
    }
    return powers;
  }();
  const std::uint64_t integer = count / 100;
  const int sign = negative ? 1 : 0;
  // The integer part and the sign fit in the field's positions.
  const int room = digits - sign;
  if (room < 0 || (room < static_cast<int>(kPowersOfTen.size()) &&
                   integer >= kPowersOfTen[static_cast<std::size_t>(room)])) {
    return false;
  }
  char* at = end;
  if (hasPoint) {
    const auto cents = static_cast<unsigned>(count - 100 * integer);
    if (decimals >= 2) *--at = static_cast<char>('0' + cents % 10);
    if (decimals >= 1) *--at = static_cast<char>('0' + cents / 10);
    *--at = '.';
  }
  // Most amounts' integer parts fit in 32 bits, whose divisions cost less.
  at = integer <= 0xFFFFFFFFu ? writeDigits(at, static_cast<std::uint32_t>(integer))
                              : writeDigits(at, integer);
  // Values below 1 print as 0.50, never .50, when the field has room.
  if (count < 100 && sign < digits) *--at = '0';
  if (negative) *--at = '-';
  if (!blanksThere) {
    char* const fieldStart = end - (digits + (hasPoint ? 1 + decimals : 0));
    while (at != fieldStart) *--at = ' ';
  }
  return true;
}

// The count of hundredths of a value the field shows without rounding, when
// the shortcut can lay it out.
std::optional<std::uint64_t> shortcutCount(double value, Precision precision, int decimals,
                                           bool hasPoint) {
  if (!hasPoint) decimals = 0;
  if (decimals > 2) return std::nullopt;
  // The count's last digits are the ones the field drops.
  const std::uint64_t droppedUnit = decimals == 2 ? 1 : decimals == 1 ? 10 : 100;
  const std::optional<std::uint64_t> count = itemHundredths(value, precision);
  if (!count || *count % droppedUnit != 0) return std::nullopt;
  return count;
}

}  // namespace

bool appendHundredthsField(std::string& out, double value, Precision precision, int digits,
                           int decimals, bool hasPoint) {
  if (!hasPoint) decimals = 0;
  const std::optional<std::uint64_t> count = shortcutCount(value, precision, decimals, hasPoint);
  if (!count) return false;
  std::array<char, 32> field;
  const std::size_t length = static_cast<std::size_t>(digits + (hasPoint ? 1 + decimals : 0));
  if (length > field.size() || !writeCountedHundredths(field.data() + length, *count, value < 0,
                                                       digits, decimals, hasPoint, false)) {
    return false;
  }
  out.append(field.data(), length);
  return true;
}

void appendNumericField(std::string& out, double value, Precision precision, int digits,
                        int decimals, bool hasPoint) {
  if (!hasPoint) decimals = 0;
  const bool negative = value < 0;
  const DecimalDigits exact = itemDigits(value, precision);
  if (!appendFixedForm(out, roundAtPower(exact, -decimals), negative, digits, decimals, hasPoint)) {
    appendExponentForm(out, exact, negative, precision, digits, decimals, hasPoint);
  }
}

void MaskWalk::restart(std::string_view mask) {
  mask_.assign(mask);
  fields_.clear();
  fieldsFound_ = false;
  oneField_ = false;
  rewind();
}

void MaskWalk::rewind() {
  position_ = 0;
  nextField_ = 0;
  fieldWaiting_ = false;
}

void MaskWalk::appendText(std::string& out, std::string_view text, CallSite where) {
  // A mask of one text field, at its start, takes the whole mask with the
  // text copied into the field's columns.
  if (oneField_ && !fields_.front().numeric && !generalPathsOnly && !fieldWaiting_ &&
      (position_ == 0 || position_ == mask_.size())) {
    const MaskField& field = fields_.front();
    const std::size_t at = out.size();
    out.append(blankedMask_);
    const std::string_view shown = text.substr(0, field.length);
    std::copy(shown.begin(), shown.end(),
              out.begin() + static_cast<std::ptrdiff_t>(at + field.start));
    position_ = mask_.size();
    nextField_ = fields_.size();
    return;
  }
  const MaskField& field = takeField(out, where);
  if (field.numeric) fatalError(kTypeMismatch, where);
  const std::string_view shown = text.substr(0, field.length);
  out += shown;
  out.append(field.length - shown.size(), ' ');
  appendLiteralsToNextField(out);
}

void MaskWalk::appendNumber(std::string& out, double value, Precision precision, CallSite where) {
  // A mask of one numeric field, at its start, takes the whole mask with the
  // amount written into the field's columns.
  if (oneField_ && fields_.front().numeric && !generalPathsOnly && !fieldWaiting_ &&
      (position_ == 0 || position_ == mask_.size())) {
    const MaskField& field = fields_.front();
    if (const std::optional<std::uint64_t> count =
            shortcutCount(value, precision, field.decimals, field.hasPoint)) {
      const std::size_t at = out.size();
      out.append(blankedMask_);
      if (writeCountedHundredths(out.data() + at + field.start + field.length, *count, value < 0,
                                 field.digits, field.decimals, field.hasPoint, true)) {
        position_ = mask_.size();
        nextField_ = fields_.size();
        return;
      }
      out.resize(at);
    }
  }
  const MaskField& field = takeField(out, where);
  if (!field.numeric) fatalError(kTypeMismatch, where);
  // Amounts and record numbers mostly take the shortcut.
  if (generalPathsOnly ||
      !appendHundredthsField(out, value, precision, field.digits, field.decimals, field.hasPoint)) {
    appendNumericField(out, value, precision, field.digits, field.decimals, field.hasPoint);
  }
  appendLiteralsToNextField(out);
}

// The walk meets the fields where this scan does: both start at the mask's
// first character and go on just after each field.
void MaskWalk::findFields(CallSite where) {
  fields_.clear();
  for (std::size_t position = 0; position < mask_.size(); ++position) {
    std::optional<MaskField> field = fieldAt(mask_, position);
    if (!field) continue;
    if (field->numeric && field->length >= kNumericFieldLimit) {
      fatalError(kIllegalFunctionCall, where);
    }
    fields_.push_back(*field);
    position += field->length - 1;
  }
  if (fields_.empty()) fatalError(kIllegalFunctionCall, where);
  fieldsFound_ = true;
  oneField_ = fields_.size() == 1;
  if (oneField_) {
    blankedMask_ = mask_;
    blankedMask_.replace(fields_.front().start, fields_.front().length, fields_.front().length,
                         ' ');
  }
}

const MaskField& MaskWalk::takeField(std::string& out, CallSite where) {
  if (!fieldsFound_) findFields(where);
  while (!fieldWaiting_) {
    if (position_ == mask_.size()) {
      position_ = 0;
      nextField_ = 0;
    }
    appendLiteralsToNextField(out);
  }
  const MaskField& field = fields_[nextField_++];
  position_ += field.length;
  fieldWaiting_ = false;
  return field;
}

void MaskWalk::appendLiteralsToNextField(std::string& out) {
  fieldWaiting_ = nextField_ < fields_.size();
  const std::size_t end = fieldWaiting_ ? fields_[nextField_].start : mask_.size();
  // Most fields have no literal before them.
  if (end > position_) out.append(mask_, position_, end - position_);
  position_ = end;
}

}  // namespace brambledge
