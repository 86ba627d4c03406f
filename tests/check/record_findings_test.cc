// The record findings the planted ledger leaves out, each on books that
// hold nothing else to find: one case a row.
#include "record_findings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brambledge {
namespace {

// Books as the program writes them: one account of each type, one
// transaction, a company record that counts it.
StoredLedger cleanLedger() {
  StoredLedger ledger;
  // The name is 11 characters and the padding 29, which fills the field of 40; the other fields
  // below are padded to their stored widths too.
  ledger.companyName = std::string("GARDEN SHOP") + std::string(29, ' ');
  ledger.chart = {{"1 ", "CASH                ", "A"},
                  {"20", "LOAN                ", "L"},
                  {"30", "CAPITAL             ", "C"},
                  {"40", "SALES               ", "R"},
                  {"50", "RENT                ", "E"}};
  ledger.journal = {{"01/03/83", "OWNER INVESTMENT    ", "1000.00   ", "1 ", "30"}};
  ledger.lastTransaction = " 1  ";
  // The sizes must agree with the records above, 128 bytes each. A test that adds a record adds
  // 128 here as well, and one that wants a record cut short adds a part of it: 640 + 23 leaves 23
  // bytes over.
  ledger.journalBytes = 128;
  ledger.chartBytes = 5 * 128;
  ledger.companyBytes = 128;
  return ledger;
}

TEST(RecordFindings, BooksAsTheProgramWritesThemHaveNone) {
  EXPECT_TRUE(recordFindings(cleanLedger()).empty());
  // A new ledger's company record: four zero bytes count no transaction.
  StoredLedger empty = cleanLedger();
  // The record, its bytes and the count are cleared together; leaving one of them as it was would
  // make the three disagree.
  empty.journal.clear();
  empty.journalBytes = 0;
  empty.lastTransaction = std::string(4, '\0');
  EXPECT_TRUE(recordFindings(empty).empty());
}

// Each row plants one oddity in a fresh copy of the clean books and names the single finding it
// must give. Where one oddity could be told twice it must still be told once: the credit account
// "AB" is both no number and in no chart account, and the finding joins the two as "(read as 0)".
TEST(RecordFindings, EachOddRecordIsOneFinding) {
  const struct {
    const char* label;
    std::function<void(StoredLedger&)> plant;
    Finding expected;
  } cases[] = {
      {"a chart record never written",
       [](StoredLedger& l) {
         // The strings are built with a length, since a literal of zero bytes would end at the
         // first one and give an empty field instead of a full width of zeros.
         l.chart.push_back({std::string(2, '\0'), std::string(20, '\0'), std::string(1, '\0')});
         l.chartBytes += 128;
       },
       {"account record 6", "the record was never written: all its bytes are zero"}},
      {"a journal record never written",
       [](StoredLedger& l) {
         l.journal.push_back({std::string(8, '\0'), std::string(20, '\0'), std::string(10, '\0'),
                              std::string(2, '\0'), std::string(2, '\0')});
         l.journalBytes += 128;
         // The count goes up to 2 with the added record; left at 1 it would give a second finding,
         // on the company record.
         l.lastTransaction = " 2  ";
       },
       {"transaction 2", "the record was never written: all its bytes are zero"}},
      {"an account number that is no number, in no chart account",
       [](StoredLedger& l) { l.journal[0].creditAccount = "AB"; },
       {"transaction 1",
        "the credit account \"AB\" (read as 0) is not in the chart: no report shows its 1000.00"}},
      {"a control byte in the company name",
       [](StoredLedger& l) { l.companyName[4] = '\x1b'; },
       {"company record", "the company name \"GARD\u2190N SHOP\" holds the control byte 0x1B"}},
      {"a zero byte inside a name",
       [](StoredLedger& l) { l.chart[0].accountName[2] = '\0'; },
       {"account record 1", "the name \"CA H\" holds the control byte 0x00"}},
      {"a last transaction number that is no number",
       [](StoredLedger& l) { l.lastTransaction = " 1X "; },
       {"company record",
        "the last transaction number \"1X\" is not the 1 whole record of the journal"}},
      {"the chart cut short",
       [](StoredLedger& l) { l.chartBytes += 23; },
       {"files",
        "the chart ends in a record cut short, 23 of its 128 bytes: the program reads it as an "
        "account, its missing bytes zero"}},
      {"the company file cut short",
       [](StoredLedger& l) { l.companyBytes = 44; },
       {"files",
        "the company file ends in a record cut short, 44 of its 128 bytes: the program reads its "
        "missing bytes as zero"}},
      {"journal records after 1000",
       [](StoredLedger& l) { l.journalRecordsLeftOut = 2; },
       {"files",
        "the journal holds 2 records after the 1000 that the program reads: no listing or report "
        "shows them"}},
      {"chart records after 100",
       [](StoredLedger& l) { l.chartRecordsLeftOut = 1; },
       {"files",
        "the chart holds 1 record after the 100 that the program reads: no listing or report "
        "shows them"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    StoredLedger ledger = cleanLedger();
    c.plant(ledger);
    const std::vector<Finding> found = recordFindings(ledger);
    // On a failure the message shows the second finding, the one not expected: 1 % size is 1 from
    // two findings on and 0 for a single one, and an empty list is never indexed.
    ASSERT_EQ(found.size(), 1u) << (found.empty() ? "" : found[1 % found.size()].what);
    EXPECT_EQ(found[0].where, c.expected.where);
    EXPECT_EQ(found[0].what, c.expected.what);
  }
}

}  // namespace
}  // namespace brambledge
