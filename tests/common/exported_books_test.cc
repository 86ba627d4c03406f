// The books built from stored records: the accounts a posting goes to, and
// the odd records, each kept with its original text and counted.
#include "common/exported_books.h"

#include <gtest/gtest.h>

#include "common/command_error.h"

namespace brambledge {
namespace {

// Fields as the program stores them: left-justified, blank-padded.
std::string padded(std::string_view text, std::size_t width) {
  // Text longer than the field loses its tail here, and shorter text is filled up below: "JAN 7"
  // in a date field becomes "JAN 7" and three blanks.
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

// The widths are those of the stored fields: 2 for the number, 20 for the name, 1 for the type.
ChartAccount chartAccount(std::string_view number, std::string_view name, std::string_view type) {
  return {padded(number, 2), padded(name, 20), padded(type, 1)};
}

// The debit account comes before the credit account, both as text, so that a test can store
// spellings such as " 5" or ".5".
JournalTransaction entry(std::string_view date, std::string_view amount, std::string_view debit,
                         std::string_view credit, std::string_view description = "ENTRY") {
  return {padded(date, 8), padded(description, 20), padded(amount, 10), padded(debit, 2),
          padded(credit, 2)};
}

// Zero bytes instead of blanks mark a record that was never written. A field of blanks is an entry
// somebody made, and is judged as a bad date or amount. The strings are built by count because a
// literal would end at its first zero byte.
const ChartAccount kNeverWrittenAccount{std::string(2, '\0'), std::string(20, '\0'),
                                        std::string(1, '\0')};
const JournalTransaction kNeverWrittenEntry{std::string(8, '\0'), std::string(20, '\0'),
                                            std::string(10, '\0'), std::string(2, '\0'),
                                            std::string(2, '\0')};

// The tests refer to these accounts by position: 0 is number 10, 1 is number 5, and 2 is number 30
// with the odd type X. Accounts that a test appends start at position 3.
StoredLedger smallLedger() {
  StoredLedger ledger;
  ledger.companyName = padded("BRAMBLE TEA ROOMS", 40);
  ledger.chart = {chartAccount("10", "CASH", "A"), chartAccount("5", "SALES", "R"),
                  chartAccount("30", "MYSTERY", "X")};
  return ledger;
}

TEST(ExportedBooks, AccountNumbersMeetByValueAsInTheReports) {
  StoredLedger ledger = smallLedger();
  // "05", " 5" and "5." all have the value 5 and must meet the chart's "5". The second entry has
  // the same account on both sides, which is allowed.
  ledger.journal = {entry("01/05/83", "125.50", "10", "05"), entry("01/06/83", "2", " 5", "5."),
                    entry("01/07/83", "1", ".5", "10")};
  const ExportedBooks books = buildExportedBooks(ledger);
  ASSERT_EQ(books.accounts.size(), 4u);  // three chart accounts and number 1
  EXPECT_EQ(books.companyName, "BRAMBLE TEA ROOMS");
  const auto& t = books.transactions;
  EXPECT_EQ(t[0].amount, 125.5);
  // The account of a posting is an index into books.accounts, not an account number: 0 here is
  // number 10.
  EXPECT_EQ(t[0].debit.account, 0);
  EXPECT_EQ(t[0].credit.account, 1);
  EXPECT_EQ(t[1].debit.account, 1);
  EXPECT_EQ(t[1].credit.account, 1);
  EXPECT_EQ(t[1].debit.note, "");
  // ".5" rounds to 1, which no chart account has.
  EXPECT_EQ(books.accounts[t[2].debit.account].number, 1);
  EXPECT_EQ(books.accounts[t[2].debit.account].group, AccountGroup::kUnknown);
  EXPECT_EQ(t[2].debit.note, "account number \".5\" is in no chart account");
  EXPECT_EQ(isoDate(books.firstDate), "1983-01-05");
}

TEST(ExportedBooks, OddRecordsKeepTheirTextInNotesAndAreCounted) {
  StoredLedger ledger = smallLedger();
  ledger.chart.push_back(kNeverWrittenAccount);
  // The order of these entries is part of the test, since an unreadable date is replaced by the
  // date of the entry before it.
  ledger.journal = {
      entry("13/45/83", "3", "10", "5"),      // before any readable date
      entry("01/05/83", "12,50", "10", "5"),  // amount cut at the comma
      entry("01/06/83", "", "10", "5"),       // no amount at all
      entry("JAN 7", "1E2", "77", "88"),      // two unknown accounts, a bad date
      kNeverWrittenEntry,
      entry("01/08/83", "7", "30", "10"),  // the odd type's account
      entry("  ", "-4", "77", "10"),       // unknown account again, no date
  };
  const ExportedBooks books = buildExportedBooks(ledger);
  const auto& t = books.transactions;
  ASSERT_EQ(t.size(), 7u);

  EXPECT_EQ(t[0].notes, std::vector<std::string>{
                            "date \"13/45/83\" cannot be read; 1983-01-05 put in its place"});
  // No entry comes before the first one, so it takes the first readable date after it, that of the
  // second entry.
  EXPECT_EQ(isoDate(t[0].date), "1983-01-05");
  EXPECT_EQ(t[1].amount, 12);
  EXPECT_EQ(t[1].notes,
            std::vector<std::string>{"amount \"12,50\" is not a number; read as 12.00"});
  EXPECT_EQ(t[2].notes, std::vector<std::string>{"amount \"\" is not a number; read as 0.00"});
  EXPECT_EQ(t[3].amount, 100);
  // "JAN 7" cannot be read, so the date of the third entry, 01/06/83, is carried on.
  EXPECT_EQ(isoDate(t[3].date), "1983-01-06");
  EXPECT_EQ(t[3].debit.note, "account number \"77\" is in no chart account");
  EXPECT_EQ(t[3].credit.note, "account number \"88\" is in no chart account");
  // The gap: a transaction of nothing, noted once, on the date before it,
  // posted to number 0: here the chart's own never-written record.
  EXPECT_EQ(t[4].notes, std::vector<std::string>{"record 5 was never written"});
  EXPECT_EQ(t[4].amount, 0);
  EXPECT_EQ(isoDate(t[4].date), "1983-01-06");
  EXPECT_EQ(t[4].debit.account, 3);
  EXPECT_EQ(t[4].debit.note, "");
  // An account whose type is unknown still takes its postings.
  EXPECT_EQ(t[5].debit.account, 2);
  // Number 77 turns up a second time and gets the account made for it the first time, so each
  // unknown number adds one account only.
  EXPECT_EQ(t[6].debit.account, t[3].debit.account);
  // The blank date takes 01/08/83 from the entry before it.
  EXPECT_EQ(isoDate(t[6].date), "1983-01-08");

  ASSERT_EQ(books.accounts.size(), 6u);  // four chart records, then 77 and 88
  EXPECT_EQ(books.accounts[2].group, AccountGroup::kUnknown);
  EXPECT_EQ(books.accounts[2].notes,
            std::vector<std::string>{"account type \"X\" is none of A, L, C, R, E"});
  EXPECT_EQ(books.accounts[3].notes, std::vector<std::string>{"chart record 4 was never written"});
  EXPECT_EQ(books.accounts[4].number, 77);
  // Sequence 0 marks an account that has no chart record. Those of the chart count from 1.
  EXPECT_EQ(books.accounts[4].sequence, 0);
  EXPECT_EQ(books.accounts[5].number, 88);

  const OddRecordCounts& counts = books.counts;
  // Postings are counted, not accounts: 77 and 88 in the fourth entry and 77 again in the seventh
  // make 3. The gap's postings to number 0 are not among them.
  EXPECT_EQ(counts.unknownAccountPostings, 3);
  EXPECT_EQ(counts.unknownAccountTypes, 1);
  EXPECT_EQ(counts.amountsNotNumbers, 2);
  // "13/45/83", "JAN 7" and the blank date. The never-written entry has no readable date either,
  // but counts only as never written.
  EXPECT_EQ(counts.unreadableDates, 3);
  // One chart record and one journal record share this count.
  EXPECT_EQ(counts.neverWrittenRecords, 2);
  // The summary gives 4 chart accounts although books.accounts holds 6, because the two made for
  // 77 and 88 were never in the chart.
  EXPECT_EQ(oddRecordSummary(books),
            "exported 7 transactions and 4 chart accounts; odd records: 3 postings to accounts not "
            "in the chart, 1 account type not A, L, C, R or E, 2 amounts not numbers, 3 unreadable "
            "dates, 2 records never written");
}

TEST(ExportedBooks, WholeNumbersByTheRuleAreNoOddAmounts) {
  StoredLedger ledger = smallLedger();
  // These texts look odd, with a percent sign, inner blanks or an &H prefix, yet each counts as a
  // number in full, unlike "12,50" above.
  for (const char* amount : {"125.50", " -7", "1E3", "12%", "1 2 5", "&HFF", ".5"}) {
    ledger.journal.push_back(entry("01/05/83", amount, "10", "5"));
  }
  EXPECT_EQ(buildExportedBooks(ledger).counts.amountsNotNumbers, 0);
}

TEST(ExportedBooks, NoReadableDateAtAllGivesTheFallbackDate) {
  StoredLedger ledger = smallLedger();
  ledger.journal = {entry("SOON", "1", "10", "5")};
  const ExportedBooks books = buildExportedBooks(ledger);
  EXPECT_EQ(books.transactions[0].date, kFallbackDate);
  EXPECT_EQ(books.firstDate, kFallbackDate);
  // A journal without entries has no date to offer either, and gets the same fallback.
  EXPECT_EQ(buildExportedBooks(smallLedger()).firstDate, kFallbackDate);
}

TEST(ExportedBooks, AccountNumberEnteredTwicePostsToTheFirst) {
  StoredLedger ledger = smallLedger();
  // The second "10" lands at position 3. Its note points to sequence number 1, which is position
  // 0, where the posting goes.
  ledger.chart.push_back(chartAccount("10", "CASH AGAIN", "A"));
  ledger.journal = {entry("01/05/83", "1", "10", "5")};
  const ExportedBooks books = buildExportedBooks(ledger);
  EXPECT_EQ(books.transactions[0].debit.account, 0);
  EXPECT_EQ(books.accounts[3].notes,
            std::vector<std::string>{
                "its number is that of sequence number 1, which takes the postings to it"});
}

TEST(ExportedBooks, AnAmountBeyondTheNumberRangeIsRefused) {
  StoredLedger ledger = smallLedger();
  // The good entry in front makes the refusal count: transactions are numbered from 1, so the bad
  // one is number 2.
  ledger.journal = {entry("01/05/83", "1", "10", "5"), entry("01/05/83", "1E39", "10", "5")};
  try {
    buildExportedBooks(ledger);
    FAIL() << "exported";
  } catch (const CommandError& error) {
    EXPECT_STREQ(error.what(),
                 "transaction 2: the amount \"1E39\" is beyond the number range, which stops the "
                 "program's reports too");
  }
}

TEST(ExportedBooks, RecordsBeyondTheLimitsAreCountedAsLeftOut) {
  StoredLedger ledger = smallLedger();
  // The counts are set by hand, with no surplus records in the ledger. One is 2 and the other 1,
  // so that both the plural and the singular wording are seen.
  ledger.journalRecordsLeftOut = 2;
  ledger.chartRecordsLeftOut = 1;
  EXPECT_TRUE(oddRecordSummary(buildExportedBooks(ledger))
                  .ends_with("; left out as the reports leave them: 2 journal records after 1000, "
                             "1 chart record after 100"));
}

// The program never reads a record cut short at a file's end: the export
// leaves it out too, and says so.
TEST(ExportedBooks, ARecordCutShortAtAFilesEndIsCountedAsLeftOut) {
  StoredLedger ledger = smallLedger();
  // Only a remainder after whole records of 128 bytes counts. The journal's 462 bytes leave 78
  // over and the company file's 127 are less than one record, while the chart's 512 are exactly
  // four: 2 records cut short.
  ledger.journalBytes = 3 * 128 + 78;
  ledger.chartBytes = 4 * 128;
  ledger.companyBytes = 127;
  const ExportedBooks books = buildExportedBooks(ledger);
  EXPECT_EQ(books.counts.recordsCutShort, 2);
  EXPECT_TRUE(oddRecordSummary(books).ends_with(
      "; left out as the reports leave them: 0 journal records after 1000, 0 chart records after "
      "100, 2 records cut short at a file's end"))
      << oddRecordSummary(books);
}

}  // namespace
}  // namespace brambledge
