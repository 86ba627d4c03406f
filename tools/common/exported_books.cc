/*
 * Turns the stored chart and journal into books ready for export, keeping odd records and noting
 * what is odd about them instead of dropping them. buildExportedBooks feeds a BooksBuilder the
 * chart first, then the journal in record order, then calls finish, which adds the totals and
 * hands the books over. Postings refer to accounts by index into one list, to which accounts are
 * only ever appended. Each oddity adds a note to its account, transaction or posting and raises a
 * count, and oddRecordSummary tells the counts in one line. An amount beyond the number range is
 * the exception: it ends the export with a refusal.
 */
#include "common/exported_books.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>

#include "common/command_error.h"
#include "common/output_text.h"
#include "services/numbers.h"
#include "services/record_file.h"
#include "shell/account_numbers.h"
#include "shell/account_type.h"

namespace brambledge {

namespace {

// True for an empty text too. Spaces are not zero bytes, so a field filled with blanks counts as
// written.
bool allZeroBytes(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == '\0'; });
}

bool neverWritten(const ChartAccount& account) {
  return allZeroBytes(account.accountNumber) && allZeroBytes(account.accountName) &&
         allZeroBytes(account.accountType);
}

// All five fields must be zero: a record with just a description is a written one, and its bad
// date or amount is noted and counted.
bool neverWritten(const JournalTransaction& transaction) {
  return allZeroBytes(transaction.date) && allZeroBytes(transaction.description) &&
         allZeroBytes(transaction.amount) && allZeroBytes(transaction.debitAccount) &&
         allZeroBytes(transaction.creditAccount);
}

std::string counted(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Chart accounts must all be added before the first transaction, since postingTo takes a number it
// doesn't find in the chart map for an unknown account. finish comes last, because it moves the
// books out.
class BooksBuilder {
 public:
  explicit BooksBuilder(const StoredLedger& ledger) {
    books_.companyName = fieldText(ledger.companyName);
  }

  void addChartAccount(int sequence, const ChartAccount& stored) {
    BookAccount account;
    account.sequence = sequence;
    account.number = roundedAccountNumber(stored.accountNumber);
    account.name = fieldText(stored.accountName);
    // A record never written still gets its place in the list and its number in the map; it is
    // counted once, as such, and not also as an unknown type.
    if (neverWritten(stored)) {
      account.notes.push_back("chart record " + std::to_string(sequence) + " was never written");
      ++books_.counts.neverWrittenRecords;
    } else {
      account.group = groupOfType(stored.accountType);
      if (account.group == AccountGroup::kUnknown) {
        account.notes.push_back("account type " + quotedField(stored.accountType) +
                                " is none of A, L, C, R, E");
        ++books_.counts.unknownAccountTypes;
      }
    }
    // The index is the place the account takes at the push_back below, so nothing may be appended
    // in between. try_emplace leaves an existing entry alone, which keeps the first account as the
    // one that takes the postings.
    const auto [first, isFirst] =
        chartAccountByNumber_.try_emplace(account.number, books_.accounts.size());
    if (!isFirst) {
      // The reports give both accounts the same totals; the postings can go
      // to one of them only, the first in sequence order.
      account.notes.push_back("its number is that of sequence number " +
                              std::to_string(books_.accounts[first->second].sequence) +
                              ", which takes the postings to it");
    }
    books_.accounts.push_back(std::move(account));
  }

  // lastDate is both read and updated: a readable date replaces it, and an unreadable one takes
  // it. After a record dated "01/05/84", one dated "25/12/84" is exported as 5 January 1984, with
  // a note.
  void addTransaction(int number, const JournalTransaction& stored, CalendarDate& lastDate) {
    const bool gap = neverWritten(stored);
    BookTransaction transaction;
    transaction.number = number;
    transaction.typedDate = fieldText(stored.date);
    transaction.description = fieldText(stored.description);
    if (gap) {
      transaction.notes.push_back("record " + std::to_string(number) + " was never written");
      ++books_.counts.neverWrittenRecords;
    }

    // Checked before the amount is converted, and for the whole export: the refusal leaves
    // buildExportedBooks, so no partial books come back.
    if (scanNumber(stored.amount).overflow) {
      throw refusal("transaction " + std::to_string(number) + ": the amount " +
                    quotedField(stored.amount) +
                    " is beyond the number range, which stops the program's reports too");
    }
    transaction.amount = textToNumber(stored.amount);
    if (!gap && numberTextFit(stored.amount) != NumberTextFit::kWhole) {
      transaction.notes.push_back("amount " + quotedField(stored.amount) +
                                  " is not a number; read as " + decimalAmount(transaction.amount));
      ++books_.counts.amountsNotNumbers;
    }

    if (const auto date = readLedgerDate(stored.date)) {
      // A record never written takes the running date as well, but without a note or a count, as
      // it is already reported as a gap.
      lastDate = *date;
    } else if (!gap) {
      transaction.notes.push_back("date " + quotedField(stored.date) + " cannot be read; " +
                                  isoDate(lastDate) + " put in its place");
      transaction.dateUnreadable = true;
      ++books_.counts.unreadableDates;
    }
    transaction.date = lastDate;

    transaction.debit = postingTo(stored.debitAccount, gap);
    transaction.credit = postingTo(stored.creditAccount, gap);
    books_.transactions.push_back(std::move(transaction));
  }

  ExportedBooks finish(const StoredLedger& ledger) {
    books_.counts.chartRecordsLeftOut = ledger.chartRecordsLeftOut;
    books_.counts.journalRecordsLeftOut = ledger.journalRecordsLeftOut;
    // A length that is no multiple of the record length means a last record cut short. Each file
    // adds at most one, so the count goes up to 3.
    for (const std::uint64_t length : {ledger.journalBytes, ledger.chartBytes, ledger.companyBytes})
      if (length % kDefaultRecordLength != 0) ++books_.counts.recordsCutShort;
    books_.firstDate = kFallbackDate;
    if (!books_.transactions.empty()) {
      // The journal need not be in date order, so the earliest date is searched for. Dates put in
      // place of unreadable ones can't make it earlier: they repeat a readable date, or are all
      // kFallbackDate when there is none.
      books_.firstDate =
          std::min_element(books_.transactions.begin(), books_.transactions.end(),
                           [](const auto& a, const auto& b) { return a.date < b.date; })
              ->date;
    }
    return std::move(books_);
  }

 private:
  // Looks in the chart first, then among the unknown numbers met so far, and adds an account for a
  // number seen for the first time. Later postings to that number share the account.
  Posting postingTo(std::string_view accountText, bool gap) {
    const int number = roundedAccountNumber(accountText);
    if (const auto known = chartAccountByNumber_.find(number);
        known != chartAccountByNumber_.end()) {
      return Posting{static_cast<int>(known->second), ""};
    }
    auto [unknown, isNew] = unknownAccountByNumber_.try_emplace(number, books_.accounts.size());
    if (isNew) {
      BookAccount account;
      account.number = number;
      account.notes.push_back(
          "the journal names this account number; the chart has no such account");
      books_.accounts.push_back(std::move(account));
    }
    Posting posting{static_cast<int>(unknown->second), ""};
    // Unknown accounts have a map of their own so that each posting to one reaches this point, not
    // just the first. A transaction with both sides unknown therefore counts as 2 postings.
    if (!gap) {
      posting.note = "account number " + quotedField(accountText) + " is in no chart account";
      ++books_.counts.unknownAccountPostings;
    }
    return posting;
  }

  // Both maps hold indexes into books_.accounts, which stay right as the vector grows, where
  // pointers would not.
  ExportedBooks books_;
  std::map<int, std::size_t> chartAccountByNumber_;
  std::map<int, std::size_t> unknownAccountByNumber_;
};

}  // namespace

AccountGroup groupOfType(std::string_view type) {
  const std::optional<AccountType> known = accountTypeOf(type);
  if (!known) return AccountGroup::kUnknown;
  switch (*known) {
    case AccountType::kAsset:
      return AccountGroup::kAssets;
    case AccountType::kLiability:
      return AccountGroup::kLiabilities;
    case AccountType::kCapital:
      return AccountGroup::kEquity;
    case AccountType::kRevenue:
      return AccountGroup::kRevenue;
    case AccountType::kExpense:
      return AccountGroup::kExpenses;
  }
  // Reached only by a value that is none of the enumerators above.
  return AccountGroup::kUnknown;
}

ExportedBooks buildExportedBooks(const StoredLedger& ledger) {
  BooksBuilder builder(ledger);
  for (std::size_t i = 0; i < ledger.chart.size(); ++i) {
    builder.addChartAccount(static_cast<int>(i + 1), ledger.chart[i]);
  }
  // Until the first readable date, the dates that cannot be read take it.
  CalendarDate lastDate = kFallbackDate;
  for (const JournalTransaction& transaction : ledger.journal) {
    if (const auto date = readLedgerDate(transaction.date)) {
      lastDate = *date;
      break;
    }
  }
  // Numbers start at 1, as for the chart. lastDate is passed by reference and carries each
  // readable date on to the records after it, so the order of this loop decides the dates put in.
  for (std::size_t i = 0; i < ledger.journal.size(); ++i) {
    builder.addTransaction(static_cast<int>(i + 1), ledger.journal[i], lastDate);
  }
  return builder.finish(ledger);
}

std::string oddRecordSummary(const ExportedBooks& books) {
  // Accounts made up for unknown numbers are given no sequence, while chart accounts have 1 and
  // up; this keeps them out of the number of chart accounts.
  const auto chartAccounts = std::count_if(books.accounts.begin(), books.accounts.end(),
                                           [](const BookAccount& a) { return a.sequence > 0; });
  const OddRecordCounts& counts = books.counts;
  std::string line =
      "exported " +
      counted(static_cast<int>(books.transactions.size()), "transaction", "transactions") +
      " and " + counted(static_cast<int>(chartAccounts), "chart account", "chart accounts") +
      "; odd records: " +
      counted(counts.unknownAccountPostings, "posting to an account not in the chart",
              "postings to accounts not in the chart") +
      ", " +
      counted(counts.unknownAccountTypes, "account type not A, L, C, R or E",
              "account types not A, L, C, R or E") +
      ", " + counted(counts.amountsNotNumbers, "amount not a number", "amounts not numbers") +
      ", " + counted(counts.unreadableDates, "unreadable date", "unreadable dates") + ", " +
      counted(counts.neverWrittenRecords, "record never written", "records never written");
  // The odd-record counts above are told even when they are 0; this part appears only when
  // something was left out. It then gives both the journal and the chart count, one of which may
  // be 0, and the records cut short only if there are some.
  if (counts.journalRecordsLeftOut > 0 || counts.chartRecordsLeftOut > 0 ||
      counts.recordsCutShort > 0) {
    line +=
        "; left out as the reports leave them: " +
        counted(counts.journalRecordsLeftOut, "journal record after 1000",
                "journal records after 1000") +
        ", " +
        counted(counts.chartRecordsLeftOut, "chart record after 100", "chart records after 100");
    if (counts.recordsCutShort > 0) {
      line += ", " + counted(counts.recordsCutShort, "record cut short at a file's end",
                             "records cut short at a file's end");
    }
  }
  return line;
}

}  // namespace brambledge
