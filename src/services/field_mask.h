// Formatted output through field masks.
//
// A FieldMask lays out numeric fields ("###.##"), text fields ("\   \") and
// literal characters. A MaskWalk is the walk over one mask across the items
// of one output statement: each call formats one item and returns the
// characters to print for it, which the console then writes under the
// channel's character rules (the fit rule does not apply to them).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "services/call_site.h"
#include "services/numbers.h"

namespace brambledge {

using FieldMask = std::string;

class MaskWalk {
 public:
  // A mask without any field, or with a numeric field of 25 or more
  // positions, is the fatal "Illegal function call" (raised when the first
  // item is formatted).
  explicit MaskWalk(FieldMask mask) : mask_(std::move(mask)) {}

  // The characters for the next item: the literals before its field when no
  // field is waiting (starting the mask again from its first character when
  // the walk stands at its end), the field, then the literals after it up to
  // the next field (which then waits) or the mask's end.
  // A number in a text field, or a text in a numeric field, is the fatal
  // "Type mismatch".
  std::string formatText(std::string_view text, CallSite where = {});
  std::string formatNumber(double value, Precision precision, CallSite where = {});

 private:
  FieldMask mask_;
  std::size_t position_ = 0;
  bool fieldWaiting_ = false;
};

// A numeric field of `digits` positions before the point and `decimals`
// after it (`hasPoint` false: no point, decimals 0), as the mask walk prints
// it: right-aligned, rounded halves away from zero, widened with "%" when the
// integer part does not fit by 1 to 4 positions, "%" and exponent form beyond.
std::string formatNumericField(double value, Precision precision, int digits, int decimals,
                               bool hasPoint);

}  // namespace brambledge
