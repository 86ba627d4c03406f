// A statement checked against the books: its closing balance, the balance
// after its latest row, against the books' balance of its bank account
// over every transaction dated on or before that day, the import added.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/ledger_date.h"
#include "shell/books.h"
#include "source_row.h"

namespace brambledge {

struct ClosingBalance {
  std::string file;
  std::string account;  // account1, as the rules write it
  CalendarDate date;
  double balance = 0;
};

// The balance after the statement's latest row: of the rows that give a
// balance, the one of the latest date, and of several that day the last
// in the statement's own order (a statement listed newest first has its
// latest row first). None when no row gives a balance.
std::optional<ClosingBalance> closingBalanceOf(const std::vector<SourceRow>& rows,
                                               const std::string& file, const std::string& account);

struct Reconciliation {
  ClosingBalance closing;
  double books = 0;
  bool agrees = false;
};

// Each closing balance against `after`, the books with the import added.
// An account1 the chart lacks has the books' balance 0.
std::vector<Reconciliation> reconcile(const std::vector<ClosingBalance>& closings,
                                      const Books& after);

// "Reconciled: ..." or "Not reconciled: ...", one line without its end.
std::string reconciliationLine(const Reconciliation& reconciliation);

}  // namespace brambledge
