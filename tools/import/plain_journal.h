// A plain-text journal of ledger and hledger read into rows to import: what
// brambledge-export writes, and plain transactions of two postings.
//
//   ; a comment, also "#" or "*" at the start of a line
//   commodity USD            the marks of a commodity's amounts, by the
//       format 1.000,00 USD  sample after it or on its format line; also
//   D 1.000,00 USD           "commodity 1.000,00 USD", and D, which gives
//                            amounts without a commodity theirs. account,
//                            payee, tag and P are passed over
//   2026-01-05 * (12) COFFEE SHOP  ; a comment
//       ; description "A;B" as typed     (brambledge-export's note: the
//                                         description as the program holds it)
//       Expenses:52 RENT        4.50 USD
//       Assets:01 CASH         -4.50 USD  (or no amount: the other's negated)
//
// Dates are YYYY-MM-DD, YYYY/MM/DD or YYYY.MM.DD; a status mark and a code in
// parentheses may follow; the description ends at a ";". An account ends at
// two blanks or a tab. Amounts are read as amount_text.h says, by their
// commodity's directive, or else with "." as the decimal mark and one mark
// before exactly three digits refused as ambiguous. "= AMOUNT" after a
// posting's amount asserts the account's balance after it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "source_row.h"

namespace brambledge {

// A journal line that is none of the forms above.
class JournalError : public std::runtime_error {
 public:
  JournalError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// The transactions of the journal `text` (UTF-8 or Latin-1), named as coming
// from `file`, for a ledger in `commodity` ("USD"): an amount in another
// commodity is refused; one without a commodity is taken. The posting with the
// positive amount is the debit. A transaction of other than two postings, whose
// amounts do not add up to zero, or with a price or a virtual posting, is given
// with its refusal. Throws JournalError on a line that is not of the journal's
// form, or on a directive that changes how the rest reads (include, alias,
// apply, year, decimal-mark).
std::vector<SourceRow> readPlainJournal(std::string_view text, const std::string& file,
                                        const std::string& commodity);

}  // namespace brambledge
