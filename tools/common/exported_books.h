// A ledger's books as brambledge-export writes them: the accounts, the
// transactions of two postings, and the records that could not be taken as
// they stand, each with a note that keeps its original text.
//
// Built from the records as stored, by the program's own number rules, so
// that every account's debit and credit totals are those of its reports: an
// amount is its text by the text-to-number rule, and an account number
// addresses the chart account whose number has the same value rounded to a
// whole number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ledger_date.h"
#include "shell/books.h"

namespace brambledge {

// The books as the program reads them, and what lies beyond what it reads.
struct StoredLedger : Books {
  int chartRecordsLeftOut = 0;    // records beyond 100
  int journalRecordsLeftOut = 0;  // records beyond 1000
  // The company record's last transaction number, its 4 bytes as stored.
  std::string lastTransaction = {};
  // The three files' lengths in bytes, as they were read.
  std::uint64_t journalBytes = 0, chartBytes = 0, companyBytes = 0;
};

// The top levels: the five account types, and the accounts that have none.
enum class AccountGroup { kAssets, kLiabilities, kEquity, kRevenue, kExpenses, kUnknown };

// The group of an account type letter, compared exactly as the reports
// compare it; kUnknown for anything but the five letters.
AccountGroup groupOfType(std::string_view type);

// Whether the group's accounts stand on the balance sheet.
inline bool onBalanceSheet(AccountGroup group) {
  return group == AccountGroup::kAssets || group == AccountGroup::kLiabilities ||
         group == AccountGroup::kEquity;
}

struct BookAccount {
  AccountGroup group = AccountGroup::kUnknown;
  int number = 0;    // the account number's value, rounded
  std::string name;  // fieldText of the name; empty for an account the chart lacks
  int sequence = 0;  // its chart sequence number; 0 for one the journal alone names
  std::vector<std::string> notes;
};

struct Posting {
  int account = 0;   // index into ExportedBooks::accounts
  std::string note;  // empty, or why the account is not the chart's
};

struct BookTransaction {
  int number = 0;               // the transaction number, its record number
  std::string typedDate;        // fieldText of the date
  CalendarDate date;            // as read, or the one put in its place
  bool dateUnreadable = false;  // the date put in its place, in a record that was written
  std::string description;      // fieldText of the description
  double amount = 0;
  Posting debit, credit;
  std::vector<std::string> notes;
};

struct OddRecordCounts {
  int unknownAccountPostings = 0;
  int unknownAccountTypes = 0;
  int amountsNotNumbers = 0;
  int unreadableDates = 0;
  int neverWrittenRecords = 0;
  int chartRecordsLeftOut = 0;
  int journalRecordsLeftOut = 0;
  int recordsCutShort = 0;  // files whose last record is cut short
};

struct ExportedBooks {
  std::string companyName;  // fieldText of the company name
  std::vector<BookAccount> accounts;
  std::vector<BookTransaction> transactions;
  // The earliest date of any transaction; the date the accounts are opened.
  CalendarDate firstDate;
  OddRecordCounts counts;
};

// The date given to transactions when no date in the journal can be read,
// and the opening date of the accounts of an empty journal.
inline constexpr CalendarDate kFallbackDate{1900, 1, 1};

// The books of a stored ledger. The chart accounts come first in sequence
// order, then the accounts the journal alone names, in the order the journal
// first names them. A transaction whose date cannot be read takes the date of
// the transaction before it with a readable date (the first readable date of
// the journal for those before it, kFallbackDate when none is readable).
// A record never written (all its fields zero bytes) is a transaction of 0
// on the accounts numbered 0, noted and counted as never written only.
// Throws CommandError naming the transaction when an amount lies beyond the
// number range, which stops the program's reports too.
ExportedBooks buildExportedBooks(const StoredLedger& ledger);

// One line, without a line end, counting what was exported and every odd
// record, e.g. "exported 412 transactions and 37 chart accounts; odd records:
// 2 postings to accounts not in the chart, ...".
std::string oddRecordSummary(const ExportedBooks& books);

}  // namespace brambledge
