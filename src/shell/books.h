// The books of the open ledger as stored: the company name, the chart's
// records and the journal's transactions, every field's bytes kept exactly,
// padding blanks and zero bytes included. Read once at every ledger opening;
// the reports and listings work on this value and read no file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "services/call_site.h"
#include "services/record_file.h"
#include "shell/ledger_layout.h"

namespace brambledge {

struct ChartAccount {
  std::string accountNumber, accountName, accountType;
};

struct JournalTransaction {
  std::string date, description, amount, debitAccount, creditAccount;
};

struct Books {
  std::string companyName;
  std::vector<ChartAccount> chart;          // by sequence number from 1, at most 100
  std::vector<JournalTransaction> journal;  // by transaction number from 1
  // Beside the journal: each amount text's value by the text-to-number rule,
  // none for a text beyond the number range. readBooks leaves them to be
  // read all at once by the first amountOf, so that a run which only opens
  // the ledger reads none.
  mutable std::vector<std::optional<double>> amountValues = {};
  mutable bool amountsUnread = false;
};

// The value of the amount text of journal transaction `index` (from 0): the
// one kept beside the journal (all of them read at the first call after
// readBooks), or the text read now when the books hold none for it (books
// built by hand). Fatal at `where`: a text beyond the number
// range, "Overflow", as the text-to-number rule has it.
double amountOf(const Books& books, std::size_t index, CallSite where = {});

// The ledger's transactions are the whole records of its journal, at most
// the 1000 the listings and reports read; the company record's last
// transaction number may be behind or ahead after a save cut short, and is
// never trusted for the count. Entry numbers the next transaction after
// these, correction accepts exactly these numbers.
int transactionCount(const RecordFiles& files);

// Reads the company record, chart records 1 to 100 up to the end of the
// chart, and the transactionCount journal records through the bound layouts
// into `books`, replacing all it held; the amounts' values are read when
// first asked for (amountOf). Its storage is used again, so that
// reading the same ledger once more (as every return to the ledger opening
// does) allocates and touches no new memory. The buffers are left as the
// reads leave them: the company record's holds record 1. Fatal: a file not
// open "Bad file number".
void readBooks(RecordFiles& files, const JournalRecord& journal, const AccountRecord& account,
               const CompanyRecord& company, Books& books);

// What readBooks does when the files hold what they held when `books` were
// read from them: the books stay, and the record buffers are left as
// readBooks leaves them, from the same last reads. Fatal as readBooks.
void rereadUnchangedBooks(RecordFiles& files, const Books& books);

}  // namespace brambledge
