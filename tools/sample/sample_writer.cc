/*
 * Copies a parsed sample ledger into the program's own book records and has them written as a new
 * ledger, once none of its files is found to exist. An existing file comes back as a returned
 * message, while an empty result means the ledger was written.
 */
#include "sample_writer.h"

#include "common/new_ledger.h"
#include "services/file_seam.h"
#include "shell/books.h"
#include "shell/history_entry.h"
#include "shell/ledger_layout.h"

namespace brambledge::sample {

namespace {

// Fields are passed by position, so their order here must match the record types of Books;
// accounts and transactions keep their source order.
Books booksOf(const SampleLedger& ledger) {
  Books books{ledger.companyName, {}, {}};
  for (const SampleAccount& account : ledger.accounts) {
    books.chart.push_back({account.number, account.name, account.type});
  }
  for (const SampleTransaction& transaction : ledger.transactions) {
    books.journal.push_back({transaction.date, transaction.description, transaction.amount,
                             transaction.debitAccount, transaction.creditAccount});
  }
  return books;
}

}  // namespace

std::optional<std::string> writeSampleLedger(const SampleLedger& ledger, std::string_view baseName,
                                             FileSeam& seam) {
  const LedgerFileNames names = fileNamesOf(baseName);
  if (const auto file = existingFile(names, seam)) {
    return *file + " exists already: a ledger is never written over";
  }
  writeNewLedger(booksOf(ledger), names, seam, {"brambledge-sample", kSampleOperation});
  return std::nullopt;
}

}  // namespace brambledge::sample
