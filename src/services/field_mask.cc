#include "services/field_mask.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

#include "services/decimal_digits.h"
#include "services/fatal.h"

namespace brambledge {

namespace {

// A numeric field of this many characters or more cannot be printed.
constexpr std::size_t kNumericFieldLimit = 25;

struct MaskField {
  bool numeric = false;
  std::size_t length = 0;  // characters of the mask the field takes
  int digits = 0;          // numeric: positions before the point
  int decimals = 0;
  bool hasPoint = false;
};

// The field starting at `position`, if one does: a backslash, blanks and a
// backslash; or a run of '#' with an optional point and a further run. A
// point starts a field only when a '#' follows it.
std::optional<MaskField> fieldAt(std::string_view mask, std::size_t position) {
  MaskField field;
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

std::string exponentForm(const DecimalDigits& value, bool negative, Precision precision, int digits,
                         int decimals, bool hasPoint) {
  int placesBefore = std::max(digits - 1, 0);
  if (placesBefore + decimals == 0) placesBefore = 1;
  DecimalDigits mantissa = roundDigits(value, placesBefore + decimals);
  int lowestBefore = mantissa.pointPosition - placesBefore;  // the power the scaling removes

  std::string text = negative ? "%-" : "% ";
  text += mantissa.digitRun(mantissa.pointPosition - 1, lowestBefore);
  if (hasPoint) {
    text += '.';
    text += mantissa.digitRun(lowestBefore - 1, lowestBefore - decimals);
  }
  text += precision == Precision::kSingle ? 'E' : 'D';
  text += exponentText(lowestBefore);
  return text;
}

}  // namespace

std::string formatNumericField(double value, Precision precision, int digits, int decimals,
                               bool hasPoint) {
  if (!hasPoint) decimals = 0;
  bool negative = value < 0;
  int sign = negative ? 1 : 0;
  DecimalDigits exact = itemDigits(value, precision);
  DecimalDigits rounded = roundAtPower(exact, -decimals);
  int integerDigits = rounded.isZero() ? 0 : std::max(rounded.pointPosition, 0);
  int excess = integerDigits + sign - digits;
  if (excess >= 5) return exponentForm(exact, negative, precision, digits, decimals, hasPoint);

  std::string integerPart = rounded.digitRun(integerDigits - 1, 0);
  // Values below 1 print as 0.50, never .50, when the field has room.
  if (excess <= 0 && integerDigits == 0 && sign < digits) integerPart.assign(1, '0');

  std::string text;
  if (excess > 0) {
    text = '%';
  } else {
    text.assign(digits - sign - integerPart.size(), ' ');
  }
  if (negative) text += '-';
  text += integerPart;
  if (hasPoint) {
    text += '.';
    text += rounded.digitRun(-1, -decimals);
  }
  return text;
}

std::string MaskWalk::formatText(std::string_view text, CallSite where) {
  std::string printed = literalsBeforeField(where);
  MaskField field = *fieldAt(mask_, position_);
  if (field.numeric) fatalError(kTypeMismatch, where);
  std::string shown(text.substr(0, field.length));
  shown.resize(field.length, ' ');
  position_ += field.length;
  fieldWaiting_ = false;
  return printed + shown + literalsToNextField();
}

std::string MaskWalk::formatNumber(double value, Precision precision, CallSite where) {
  std::string printed = literalsBeforeField(where);
  MaskField field = *fieldAt(mask_, position_);
  if (!field.numeric) fatalError(kTypeMismatch, where);
  position_ += field.length;
  fieldWaiting_ = false;
  return printed +
         formatNumericField(value, precision, field.digits, field.decimals, field.hasPoint) +
         literalsToNextField();
}

std::string MaskWalk::literalsBeforeField(CallSite where) {
  if (!maskChecked_) {
    bool anyField = false;
    for (std::size_t position = 0; position < mask_.size(); ++position) {
      std::optional<MaskField> field = fieldAt(mask_, position);
      if (!field) continue;
      anyField = true;
      if (field->numeric && field->length >= kNumericFieldLimit) {
        fatalError(kIllegalFunctionCall, where);
      }
      position += field->length - 1;
    }
    if (!anyField) fatalError(kIllegalFunctionCall, where);
    maskChecked_ = true;
  }
  std::string literals;
  while (!fieldWaiting_) {
    if (position_ == mask_.size()) position_ = 0;
    literals += literalsToNextField();
  }
  return literals;
}

std::string MaskWalk::literalsToNextField() {
  std::string literals;
  while (position_ < mask_.size() && !fieldAt(mask_, position_)) literals += mask_[position_++];
  fieldWaiting_ = position_ < mask_.size();
  return literals;
}

}  // namespace brambledge
