// Texts and numbers as the companions write them out: stored fields in
// UTF-8, amounts in decimals and the cent they agree to, posting lines, CSV
// rows.
#pragma once

#include <string>
#include <string_view>

// Texts from outside the books go out through oneLineText and quotedName.
#include <vector>

#include "services/one_line_text.h"

namespace brambledge {

// A stored field as text: without the blanks and zero bytes around it, and
// in UTF-8, each byte of the PC character set as its glyph (so no control
// character reaches the output; a zero byte inside the text is a blank).
std::string fieldText(std::string_view stored);

// An amount in plain decimals with at least two places: 125.5 -> "125.50",
// -7 -> "-7.00", 0 and -0 -> "0.00". A value that two places do not hold
// keeps the shortest decimals that give back the same double (0.005 ->
// "0.005"), so the sums the accounting tools form are the program's own.
std::string decimalAmount(double value);

// How far apart two amounts of about `size` may lie and still be the same
// to the cent: half a cent, and the last binary digits of a double of that
// size (beyond about 5.6E12 two sums of the same amounts in another order
// differ by more than half a cent, but within 2^-50 of their size).
double centTolerance(double size);

// Two amounts the same to the cent: less far apart than centTolerance
// allows for their size. A balance asserted or reconciled, and a figure
// proven, agree so.
bool sameToTheCent(double a, double b);

// decimalAmount followed by a blank and the commodity: "125.50 USD".
std::string commodityAmount(double value, std::string_view commodity);

// The text in double quotes, for a comment: fieldText of the stored bytes.
std::string quotedField(std::string_view stored);

// One posting line: the indent, the account, the amount with its end in
// column 60 where the account name leaves room (two blanks at least before
// it), then "  ; NOTE" when there is a note. No line end.
std::string postingLine(std::string_view indent, std::string_view account, std::string_view amount,
                        std::string_view note);

// One CSV row as RFC 4180 has it: the fields separated by commas, a field
// holding a comma, a quote or a line end in double quotes with its quotes
// doubled, and CR LF at the end.
std::string csvRow(const std::vector<std::string>& fields);

}  // namespace brambledge
