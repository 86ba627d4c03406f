#include "services/field_mask.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include "services/decimal_digits.h"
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

// The fixed form of a count of hundredths whose digits beyond the field's
// decimals are zeros: what appendFixedForm lays out from the same digits,
// written straight from the count. False, with nothing appended, where
// appendFixedForm gives up too.
bool appendCountedHundredths(std::string& out, std::uint64_t count, bool negative, int digits,
                             int decimals, bool hasPoint) {
  // The integer part's digits, written from the right end of `integer`.
  std::array<char, 20> integer;
  std::size_t first = integer.size();
  for (std::uint64_t rest = count / 100; rest > 0; rest /= 10) {
    integer[--first] = static_cast<char>('0' + rest % 10);
  }
  const int integerDigits = static_cast<int>(integer.size() - first);
  const int sign = negative ? 1 : 0;
  const int excess = integerDigits + sign - digits;
  if (excess >= 5) return false;

  // Values below 1 print as 0.50, never .50, when the field has room.
  const bool zeroBeforePoint = excess <= 0 && integerDigits == 0 && sign < digits;
  const int integerLength = zeroBeforePoint ? 1 : integerDigits;
  const std::size_t padding =
      excess > 0 ? 0 : static_cast<std::size_t>(digits - sign - integerLength);
  // The field's characters from the padding up to the decimals, then at once.
  std::array<char, 32> text;
  std::size_t length = 0;
  if (excess > 0) text[length++] = '%';
  if (negative) text[length++] = '-';
  if (zeroBeforePoint) text[length++] = '0';
  for (std::size_t i = first; i < integer.size(); ++i) text[length++] = integer[i];
  if (hasPoint) {
    text[length++] = '.';
    if (decimals >= 1) text[length++] = static_cast<char>('0' + count / 10 % 10);
    if (decimals >= 2) text[length++] = static_cast<char>('0' + count % 10);
  }
  out.append(padding, ' ');
  out.append(text.data(), length);
  if (hasPoint && decimals > 2) out.append(static_cast<std::size_t>(decimals - 2), '0');
  return true;
}

bool appendHundredthsField(std::string& out, double value, Precision precision, int digits,
                           int decimals, bool hasPoint) {
  if (!hasPoint) decimals = 0;
  // The count's last digits are the ones the field drops.
  const std::uint64_t droppedUnit = decimals >= 2 ? 1 : decimals == 1 ? 10 : 100;
  const std::optional<std::uint64_t> count = itemHundredths(value, precision);
  return count && *count % droppedUnit == 0 &&
         appendCountedHundredths(out, *count, value < 0, digits, decimals, hasPoint);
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
  rewind();
}

void MaskWalk::rewind() {
  position_ = 0;
  nextField_ = 0;
  fieldWaiting_ = false;
}

void MaskWalk::appendText(std::string& out, std::string_view text, CallSite where) {
  const MaskField& field = takeField(out, where);
  if (field.numeric) fatalError(kTypeMismatch, where);
  const std::string_view shown = text.substr(0, field.length);
  out += shown;
  out.append(field.length - shown.size(), ' ');
  appendLiteralsToNextField(out);
}

void MaskWalk::appendNumber(std::string& out, double value, Precision precision, CallSite where) {
  const MaskField& field = takeField(out, where);
  if (!field.numeric) fatalError(kTypeMismatch, where);
  // Amounts and record numbers mostly take the shortcut.
  if (!appendHundredthsField(out, value, precision, field.digits, field.decimals, field.hasPoint)) {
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
