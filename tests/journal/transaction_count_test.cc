// The journal's own count of transactions, its whole records, against a
// company record that a save cut short left behind or ahead of it:
// correction, the listing and entry all take the journal's five records,
// and the next save writes the company record right.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "journal/journal_fixtures.h"

namespace brambledge::testing {
namespace {

struct OutOfStep {
  const char* label;
  const char* lastTransaction;  // the company record's
  const char* cutShort;         // bytes of a record cut short after the five
};

// The label alone, so that the listed test names stay the same from run to run.
void PrintTo(const OutOfStep& c, std::ostream* out) { *out << c.label; }

class CompanyRecordOutOfStep : public ::testing::TestWithParam<OutOfStep> {};

TEST_P(CompanyRecordOutOfStep, EntryCorrectionAndListingAgreeOnTheJournalsRecords) {
  LedgerFolder folder;
  const std::string journal = numberedJournal(5);
  folder.write("L", journal + GetParam().cutShort);
  folder.write("LA", twoAccountChart());
  folder.write("LN", companyRecord("ACME SUPPLY", GetParam().lastTransaction));
  ProgramRun run = runProgramWith(startUpKeys(folder.base(), "01/01/83") + "3\n6\n5\nE\n" +
                                  "2\nN\n\n" + "1\n02/01/83\nSTAMPS\n3\n10\n20\nY\nE\n10\n");
  expectNormalEnd(run);

  const std::string numberPrompt = "TRANSACTION NUMBER TO CORRECT ";
  EXPECT_TRUE(hasLines(run, {numberPrompt + "6", "NO SUCH TRANSACTION.  TRY AGAIN",
                             numberPrompt + "5", "PRESENTLY THIS TRANSACTION IS ENTERED AS"}));
  EXPECT_TRUE(hasLines(run, {"  5    01/02/83 " + padTo("ITEM 5", 21) + "    12.50     " +
                                 padTo("10", 9) + padTo("20", 9),
                             "PRESS ENTER TO CONTINUE"}));
  EXPECT_TRUE(hasLines(run, {"LAST TRANSACTION NUMBER WAS NUMBER       5 ",
                             padTo("TRANSACTION              ITEM 5", 45)}));
  EXPECT_EQ(folder.read("L"), journal + journalRecord("02/01/83", "STAMPS", "3", "10", "20"));
  EXPECT_EQ(folder.read("LN"), companyRecord("ACME SUPPLY", " 6"));
}

// Behind, ahead, unreadable; and ahead of a journal whose last record a
// save cut short, which is no transaction: the next one takes its place.
INSTANTIATE_TEST_SUITE_P(
    LastTransactionNumbers, CompanyRecordOutOfStep,
    ::testing::Values(OutOfStep{"Behind", " 3", ""}, OutOfStep{"Ahead", " 9", ""},
                      OutOfStep{"Unreadable", "NaN", ""},
                      OutOfStep{"AheadOfACutShortRecord", " 6", "02/01/83STA"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace brambledge::testing
