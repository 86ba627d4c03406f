#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/journal_fixtures.h"

namespace brambledge::testing {
namespace {

const std::string kHardCopyPrompt = "DO YOU WANT A HARD COPY (Y OR N)  (E=EXIT)";
const std::string kColumnHeadings =
    "NUMBR   DATE    TRANSACTION            AMOUNT     DEBIT   CREDIT";
const std::string kFormFeedLine = "\f\r\n";

// A transaction line of numberedJournal after its number field, as the
// layout places it: date, description, amount 12.50 right-aligned in 9, both
// account numbers in 9 columns each.
std::string itemFields(int n) {
  return "01/02/83 " + padTo("ITEM " + std::to_string(n), 21) + "    12.50     " + padTo("10", 9) +
         padTo("20", 9);
}

// The whole line of a transaction numbered 1 to 999.
std::string itemLine(int n) {
  const std::string number = std::to_string(n);
  return std::string(3 - number.size(), ' ') + number + "    " + itemFields(n);
}

std::vector<std::string> screenHeading(const std::string& companyName, const std::string& date) {
  return {"<clear>",
          std::string(24, ' ') + padTo(companyName, 40),
          std::string(24, ' ') + "GENERAL JOURNAL",
          " ",
          std::string(27, ' ') + date,
          " ",
          kColumnHeadings};
}

std::string printedHeading(const std::string& companyName, const std::string& date) {
  const std::string margin(7, ' ');
  return std::string(32, ' ') + padTo(companyName, 40) + "\r\n" + " \r\n" + std::string(32, ' ') +
         "GENERAL JOURNAL\r\n" + " \r\n" + margin + date + "\r\n" + " \r\n" +
         // The rule does not fit after the margin: the margin ends its line,
         // and the 80th hyphen ends the rule's line before its own line end.
         margin + "\r\n" + std::string(80, '-') + "\r\n\r\n" + margin + kColumnHeadings + "\r\n";
}

TEST(GeneralJournal, PrintsFiftyLinesAPageAfterTheFirstPageOfFortyNine) {
  for (int count : {49, 50, 100}) {
    SCOPED_TRACE(count);
    LedgerFolder folder;
    folder.write("L", numberedJournal(count));
    // The listing runs to the end of the file, whatever the company record says.
    folder.write("LN", companyRecord("ACME SUPPLY", " 3"));
    ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "2\nY\n\n10\n");
    expectNormalEnd(run);

    std::string expected = printedHeading("ACME SUPPLY", "01/01/83");
    for (int n = 1; n <= count; ++n) {
      if (n % 50 == 0) expected += kFormFeedLine;
      expected += std::string(7, ' ') + itemLine(n) + "\r\n";
    }
    expected += kFormFeedLine;
    EXPECT_EQ(run.printer, expected);

    std::vector<std::string> screen = screenHeading("ACME SUPPLY", "01/01/83");
    screen.insert(screen.begin(), "? 2");
    screen.insert(screen.begin() + 1, kHardCopyPrompt + "Y");
    for (int n = 1; n <= count; ++n) screen.push_back(itemLine(n));
    for (const char* line : {"PRESS ENTER TO CONTINUE", "<clear>"}) screen.push_back(line);
    screen.push_back(kMenuFirstLine);
    EXPECT_TRUE(hasLines(run, screen));
  }
}

TEST(GeneralJournal, OnlyNGivesTheScreenAlone) {
  struct Case {
    const char* answer;
    bool printed;
  } cases[] = {{"N", false}, {"n", true}, {"", true}, {"Y", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    LedgerFolder folder;
    folder.write("LN", companyRecord("ACME SUPPLY", ""));
    ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "2\n" + c.answer + "\n\n10\n");
    expectNormalEnd(run);
    // An empty journal: the headings, no transaction line.
    EXPECT_EQ(run.printer,
              c.printed ? printedHeading("ACME SUPPLY", "01/01/83") + kFormFeedLine : "");
    std::vector<std::string> screen = screenHeading("ACME SUPPLY", "01/01/83");
    screen.push_back("PRESS ENTER TO CONTINUE");
    EXPECT_TRUE(hasLines(run, screen));
  }
}

TEST(GeneralJournal, EShowsTheHeadingThenTheMenuBelowIt) {
  LedgerFolder folder;
  folder.write("L", numberedJournal(2));
  folder.write("LN", companyRecord("ACME SUPPLY", " 2"));
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "2\nE\n10\n");
  expectNormalEnd(run);
  std::vector<std::string> screen = {"? 2", kHardCopyPrompt + "E"};
  for (const std::string& line : screenHeading("ACME SUPPLY", "01/01/83")) {
    if (line != kColumnHeadings) screen.push_back(line);
  }
  screen.push_back(kMenuFirstLine);
  EXPECT_TRUE(hasLines(run, screen));
  EXPECT_EQ(run.printer, "");
}

TEST(GeneralJournal, RecordOneThousandIsWidenedAndLaterRecordsAreNotListed) {
  LedgerFolder folder;
  folder.write("L", numberedJournal(1001));
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "2\nN\n\n10\n");
  expectNormalEnd(run);
  // %1000 is two columns wider than its field; the rest of the line follows it.
  EXPECT_TRUE(
      hasLines(run, {itemLine(999), "%1000    " + itemFields(1000), "PRESS ENTER TO CONTINUE"}));
}

}  // namespace
}  // namespace brambledge::testing
