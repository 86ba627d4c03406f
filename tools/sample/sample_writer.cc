#include "sample_writer.h"

#include <filesystem>

#include "new_ledger.h"
#include "services/file_seam.h"
#include "shell/books.h"
#include "shell/ledger_layout.h"

namespace brambledge::sample {

namespace {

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

std::optional<std::string> writeSampleLedger(const SampleLedger& ledger,
                                             std::string_view baseName) {
  const LedgerFileNames names = fileNamesOf(baseName);
  for (const std::string& name : {names.journal, names.chart, names.company}) {
    std::error_code error;
    const bool exists = std::filesystem::exists(name, error);
    if (error) return "cannot look for " + name + ": " + error.message();
    if (exists) return name + " exists already: a ledger is never written over";
  }
  writeNewLedger(booksOf(ledger), names, systemFileSeam());
  return std::nullopt;
}

}  // namespace brambledge::sample
