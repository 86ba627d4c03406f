// Amounts: read from the files in their own forms, written as the program
// stores them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brambledge {

// How the marks of an amount's number are read.
struct AmountMarks {
  char decimal = '.';  // "." or ","
  // A number whose only mark is one "." or "," before exactly three digits
  // ("1,250") is refused as ambiguous: a journal's amount under no
  // directive that says which mark is which.
  bool refuseAmbiguous = false;
};

// The words that may stand beside an amount's number.
struct AmountWords {
  // Currency codes the amount may carry ("EUR"); the symbols $ £ € ¥ are
  // always taken. Unless anyCurrency, where any one word is taken as the
  // amount's commodity (a journal's, checked by its reader).
  std::vector<std::string> currencies;
  bool anyCurrency = false;
  // Words that give the direction ("DR" out, "CR" in); empty when none.
  std::string outMark, inMark;
};

struct ReadAmount {
  std::string decimals;   // "1234.5": digits, at most one ".", no sign
  bool negative = false;  // a sign, parentheses or the out mark
  std::string currency;   // the currency written beside it; empty when none
};

// An amount read, or why it is refused.
struct AmountReading {
  std::optional<ReadAmount> amount;
  std::string refusal;  // "the amount \"12,50\" ...", characters shown visibly
};

// An amount as a statement or a journal writes it: digits with at most one
// decimal mark, thousands marks only between groups of three left of it
// (the other of "." and ",", or a blank, a no-break space, a narrow
// no-break space or "'"); a sign ("-" or "+") before it, a "-" after it or
// parentheses around it; beside it, one currency and one direction mark of
// `words`, with blanks. Anything else is refused.
AmountReading readAmount(std::string_view text, const AmountMarks& marks, const AmountWords& words);

// The amount field's text for the value the decimals give by the program's
// text-to-number rule: at most 10 characters that the same rule reads back
// within half a cent of it, the decimals rounded to cents where they have
// more places ("1234.5" -> "1234.50", "12345678.9" -> "12345678.9",
// "120000000000" -> "12E10"). None when no such text exists.
std::optional<std::string> amountFieldText(std::string_view decimals);

}  // namespace brambledge
