// A plain-text journal of ledger and hledger read into rows to import: what
// brambledge-export writes, and plain transactions of two postings.
//
//   ; a comment, also "#" or "*" at the start of a line
//   commodity USD            directives commodity, account, payee, tag, P
//       format 1000.00 USD   and D are passed over with their indented lines
//   2026-01-05 * (12) COFFEE SHOP  ; a comment
//       ; description "A;B" as typed     (brambledge-export's note: the
//                                         description as the program holds it)
//       Expenses:52 RENT        4.50 USD
//       Assets:01 CASH         -4.50 USD  (or no amount: the other's negated)
//
// Dates are YYYY-MM-DD, YYYY/MM/DD or YYYY.MM.DD; a status mark and a code in
// parentheses may follow; the description ends at a ";". An account ends at
// two blanks or a tab. Amounts are decimals with "." as the mark and ","
// between thousands, with a commodity before or after them.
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

// The transactions of the journal `text` (UTF-8 or Latin-1), named as
// coming from `file`. The posting with the positive amount is the debit. A
// transaction of other than two postings, whose amounts do not add up to
// zero, or with a price or a virtual posting, is given with its refusal.
// Throws JournalError on a line that is not of the journal's form, or on a
// directive that changes how the rest reads (include, alias, apply, year,
// decimal-mark).
std::vector<SourceRow> readPlainJournal(std::string_view text, const std::string& file);

}  // namespace brambledge
