// Numbers, their plain text and the text-to-number rule.
//
// Single precision is an IEEE float (24 significant bits), double precision an
// IEEE double. Both are held to one range: a magnitude of 2^127 or more is the
// fatal "Overflow"; a non-zero magnitude below 2^-128 becomes 0. A single value
// is always carried in a double, which holds it exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/call_site.h"

namespace brambledge {

enum class Precision { kSingle, kDouble };

// The plain number text: a sign place ("-" or a blank), then the magnitude
// rounded to 7 (single) or 16 (double) significant digits, halves away from
// zero on the exact binary value, in fixed form or in exponent form ("E" for
// single, "D" for double, a sign and two digits). Examples: 5 -> " 5",
// -3 -> "-3", 0.5 -> " .5", 0.00000001 -> " 1E-08".
std::string numberText(double value, Precision precision);

// The result of reading a number from the start of a text, without stopping
// the program: what answer parsing needs.
// `end` is the index just after the last character that belongs to the
// number: blanks before and inside it belong to it, blanks after its last
// digit or ending mark do not. An exponent letter belongs to it only when a
// digit follows (in "1E" the number is "1"). A text without any digit has end
// 0, so "only blanks may follow the number" holds for "" and "   " and fails
// for "-" or "E".
struct NumberScan {
  double value = 0;       // the double nearest to the decimal value read; 0 when no digits
  std::size_t end = 0;    // index just after the last character taken as part of the number
  bool overflow = false;  // the value is beyond the range (then value is 0)
};

// Reads a number from the start of `text` by the text-to-number rule: the text
// ends at its end or its first zero byte; blanks, tabs and line feeds are
// skipped anywhere; lower case counts as upper case; &H hexadecimal, &O and &
// octal give a 16-bit two's complement integer; otherwise an optional sign,
// digits with at most one point, an optional E or D exponent, and an optional
// "%", "#" or "!" that ends the number. The first character that does not fit
// ends the number (the & forms take no ending mark). No digits at all gives 0.
NumberScan scanNumber(std::string_view text);

// How a text stands to the number the text-to-number rule reads from it,
// up to its first zero byte: the whole text is that number, with nothing
// after it but blanks, tabs and line feeds; or it holds no digit at all and
// reads as 0 ("$300", "", "   "); or the rule leaves text after the number
// unread ("12.5O" reads as 12.5).
enum class NumberTextFit { kWhole, kNoDigits, kTextAfter };
NumberTextFit numberTextFit(std::string_view text);

// The value textToNumber gives a plain decimal text: blanks, tabs and line
// feeds anywhere, an optional sign, digits with at most one point, ended by
// the text's end or a zero byte, and at most 15 digits, leading zeros
// counted. None for any other text, which takes the whole rule. The stored
// amounts are such texts, and the books hold a thousand of them.
std::optional<double> plainDecimalValue(std::string_view text);

// The text-to-number rule. A value beyond the range is the fatal "Overflow".
double textToNumber(std::string_view text, CallSite where = {});

// The nearest integer, halves away from zero. Outside -32768 to 32767 is the
// fatal "Overflow".
std::int16_t roundToInteger(double value, CallSite where = {});

// The nearest single-precision value (ties to even). A result of 2^127 or
// more is the fatal "Overflow"; a non-zero result below 2^-128 becomes 0.
// Between 2^-128 and 2^-126 a float holds fewer than 24 bits, and the result
// is the nearest float there.
float roundToSingle(double value, CallSite where = {});

// Holds the result of an arithmetic step to the range: the fatal "Overflow"
// for a magnitude of 2^127 or more, and a non-zero magnitude below 2^-128
// flushed to 0. The value itself otherwise.
double holdToRange(double value, CallSite where = {});

}  // namespace brambledge
