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
#include <vector>

#include "services/call_site.h"
#include "services/numbers.h"

namespace brambledge {

using FieldMask = std::string;

// A field of a mask: where it starts, the characters of the mask it takes,
// and the layout of a numeric field.
struct MaskField {
  std::size_t start = 0;
  std::size_t length = 0;
  bool numeric = false;
  int digits = 0;  // positions before the point
  int decimals = 0;
  bool hasPoint = false;
};

class MaskWalk {
 public:
  // A mask without any field, or with a numeric field of 25 or more
  // positions, is the fatal "Illegal function call" (raised when the first
  // item is formatted).
  explicit MaskWalk(FieldMask mask) : mask_(std::move(mask)) {}
  MaskWalk() = default;  // an empty mask

  // Starts a new walk, over `mask`, as a new MaskWalk would; the walk keeps
  // its storage, so a console that changes masks item by item allocates
  // nothing.
  void restart(std::string_view mask);

  // Starts the walk again from the mask's first character, as a new walk
  // over the same mask would, but keeps the fields the first item found.
  void rewind();

  const FieldMask& mask() const { return mask_; }

  // Appends the characters for the next item to `out`: the literals before
  // its field when no field is waiting (starting the mask again from its
  // first character when the walk stands at its end), the field, then the
  // literals after it up to the next field (which then waits) or the mask's
  // end. A number in a text field, or a text in a numeric field, is the
  // fatal "Type mismatch".
  void appendText(std::string& out, std::string_view text, CallSite where = {});
  void appendNumber(std::string& out, double value, Precision precision, CallSite where = {});

 private:
  // On the first item: finds the mask's fields and checks them.
  void findFields(CallSite where);
  // Checks the mask on the first item, then walks to the field that takes
  // the item, appending the literals met on the way, and moves past it.
  const MaskField& takeField(std::string& out, CallSite where);
  // Appends literals from the current position up to the next field, which
  // is then left waiting, or up to the mask's end.
  void appendLiteralsToNextField(std::string& out);

  FieldMask mask_;
  std::vector<MaskField> fields_;  // in mask order, once the first item found them
  bool fieldsFound_ = false;
  bool oneField_ = false;    // the mask has one field only
  std::string blankedMask_;  // then: the mask with that field's characters blank
  std::size_t position_ = 0;
  std::size_t nextField_ = 0;  // the first of fields_ at or after position_
  bool fieldWaiting_ = false;
};

// Appends a numeric field of `digits` positions before the point and `decimals`
// after it (`hasPoint` false: no point, decimals 0), as the mask walk prints
// it: right-aligned, rounded halves away from zero, widened with "%" when the
// integer part and sign do not fit by 1 to 4 positions, "%" and exponent form
// ("D" double, "E" single) beyond. A value below 1 prints a 0 before the point
// when there is room; a negative value that rounds to zero keeps its "-".
// The rounding works on the shortest decimal that reads back as the value in
// its precision, which for a typed amount is the decimal typed: 999999.995
// rounds up to 1000000.00 although its nearest double lies just below it.
// In exponent form the mantissa has digits - 1 places before the point (at
// least one place when the field would otherwise hold no digit at all).
void appendNumericField(std::string& out, double value, Precision precision, int digits,
                        int decimals, bool hasPoint);

// The same field by a shortcut, for a value that is a whole number of
// hundredths (wholeHundredths) which the field need not round (it has two
// decimals, or the digits it drops are zeros) and which fits in fixed form:
// laid out straight from the count, with no digits to work out. Appends
// exactly what appendNumericField would and returns true; for any other
// value appends nothing and returns false.
bool appendHundredthsField(std::string& out, double value, Precision precision, int digits,
                           int decimals, bool hasPoint);

}  // namespace brambledge
