// What an import adds, skips and refuses, worked out from the rows read and
// the books, before anything is written.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "journal_append.h"
#include "reconciliation.h"
#include "record_form.h"
#include "shell/books.h"
#include "source_row.h"

namespace brambledge {

enum class RowOutcome {
  kAdded,
  kInJournal,       // the journal holds the same record
  kImportedBefore,  // the history records an import of the same source
  kRepeated,        // an earlier row of this import has the same source
  kLeftOut,         // the rules leave it out (skip, end)
  kRefused,
};

struct PlannedRow {
  SourceRow source;
  FormedRow formed;
  RowOutcome outcome = RowOutcome::kAdded;
  // kAdded: the transaction number it gets; kInJournal: the transaction
  // that holds it; kImportedBefore: the history's change that took it.
  long long number = 0;
};

struct ImportPlan {
  int transactionsBefore = 0;
  std::vector<PlannedRow> rows;
  int added = 0, skipped = 0, refused = 0;
  // Why nothing can be added at all: the journal's limit.
  std::optional<std::string> limitRefusal;
  // The journal's balance assertions the books would not meet after the
  // import, each "FILE line N: ..."; any of them refuses the import.
  std::vector<std::string> failedAssertions;
  // Each statement with a balance field against the books, the import added.
  std::vector<Reconciliation> reconciliations;
  // --reconcile, and a statement that does not reconcile: nothing is added.
  bool reconcileRefused = false;

  // The records to append, in order.
  std::vector<AppendedRecord> records() const;
};

// A row an earlier import took: the history's change that took it, and the
// journal record it became.
struct ImportedRow {
  long long change = 0;
  int record = 0;
};

// The sources earlier imports took, as the ledger's history records them.
using ImportedSources = std::map<std::string, ImportedRow>;

// Every row's outcome: refused when it cannot be put in record form; else
// skipped when `imported` holds its source, when an earlier row of this
// import had the same source, or when the journal holds a record with the
// same five fields as the import would store them; each record of the
// journal stands for one row only, and a record an earlier import made
// stands for the row it came from; else added, numbered after the journal's
// transactions. An import that would take the journal past 999
// transactions has a limitRefusal. Every balance assertion of a row not
// refused is checked against the books with the rows added: the account's
// balance over the transactions dated on or before the row's day.
// The books with the rows the plan adds.
Books booksAfter(const ImportPlan& plan, const Books& books);

ImportPlan planImport(std::vector<SourceRow> rows, const Books& books,
                      const ImportedSources& imported);

}  // namespace brambledge
