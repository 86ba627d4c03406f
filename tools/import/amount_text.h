// Amounts: read from the files in their own forms, written as the program
// stores them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brambledge {

struct ReadAmount {
  std::string decimals;  // "1234.5": digits, at most one ".", no sign
  bool negative = false;
};

// An amount as a statement or a journal writes it: blanks around it; a
// currency before or after it ("$", "EUR", "€"); a sign in front, a "-"
// after it, or parentheses around it for a negative amount; the decimal
// mark `mark` ("." or ","), and the other of the two, blanks and "'" as
// thousands separators between digits. None when it is not such an amount.
std::optional<ReadAmount> readAmount(std::string_view text, char mark);

// The amount field's text for the value the decimals give by the program's
// text-to-number rule: at most 10 characters that the same rule reads back
// within half a cent of it, the decimals rounded to cents where they have
// more places ("1234.5" -> "1234.50", "12345678.9" -> "12345678.9",
// "120000000000" -> "12E10"). None when no such text exists.
std::optional<std::string> amountFieldText(std::string_view decimals);

}  // namespace brambledge
