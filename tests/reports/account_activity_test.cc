#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

// Text starting at a 1-based column.
std::string at(int column, std::string_view text) {
  return std::string(column - 1, ' ') + std::string(text);
}

std::string paperLine(std::string_view text) { return std::string(text) + "\r\n"; }

const std::string kCompany = "HILLTOP BAKERY                          ";  // 40 characters
const std::string kRule(63, '-');
const std::string kColumnHeading =
    "  TN    DATE      DESCRIPTION               DEBIT        CREDIT";
const std::string kTotalLead = at(22, "ACCOUNT TOTAL IS ");

// What one account block shows: its account line, its transaction lines as
// they stand on the screen, and its total after "ACCOUNT TOTAL IS ".
struct AccountBlock {
  std::string accountLine;
  std::vector<std::string> transactions;
  std::string total;
};

std::vector<std::string> screenLines(const std::vector<AccountBlock>& blocks) {
  std::vector<std::string> lines = {"<clear>", at(30, kCompany), at(30, "ACCOUNT ACTIVITY")};
  for (const AccountBlock& block : blocks) {
    lines.insert(lines.end(),
                 {kRule, " ", " ", at(30, block.accountLine), " ", kColumnHeading, " "});
    lines.insert(lines.end(), block.transactions.begin(), block.transactions.end());
    lines.insert(lines.end(), {"    ", " ", kTotalLead + block.total});
  }
  lines.push_back("PRESS ENTER TO CONTINUE");
  return lines;
}

// The paper has no column heading; its titles and account lines stand at
// column 33, its rule and transaction lines 7 columns right of the screen's.
std::string paperBytes(const std::vector<AccountBlock>& blocks) {
  std::string bytes = paperLine(at(33, kCompany)) + paperLine(at(33, "ACCOUNT ACTIVITY"));
  for (const AccountBlock& block : blocks) {
    bytes += paperLine(at(8, kRule)) + paperLine(" ") + paperLine(" ") +
             paperLine(at(33, block.accountLine)) + paperLine(" ");
    for (const std::string& line : block.transactions) bytes += paperLine(at(8, line));
    bytes += paperLine(" ") + paperLine(kTotalLead + block.total);
  }
  return bytes;
}

// The transcript from the line after the hard-copy answer, `count` lines.
std::vector<std::string> reportLines(const ProgramRun& run, std::string_view answerLine,
                                     std::size_t count) {
  const auto& lines = run.transcript;
  auto answer = std::find(lines.begin(), lines.end(), answerLine);
  if (answer == lines.end() || static_cast<std::size_t>(lines.end() - answer) <= count) return {};
  return {answer + 1, answer + 1 + static_cast<std::ptrdiff_t>(count)};
}

// Four accounts and four transactions: the supplies account is stored as
// "5 " and debited as "05" and " 5"; the till transfer debits and credits
// the cash account (as "1" and "01"); the loan account has no entry.
void writeBakery(const LedgerFolder& folder) {
  folder.write("LN", companyRecord(kCompany, " 4"));
  folder.write("LA", accountRecord("1", "CASH", "A") + accountRecord("5", "SUPPLIES", "E") +
                         accountRecord("30", "SALES", "R") + accountRecord("40", "LOAN", "L"));
  folder.write("L", journalRecord("01/02/83", "OPENING SALE", "100.00", "1", "30") +
                        journalRecord("01/03/83", "FLOUR", "40", "05", "1") +
                        journalRecord("01/04/83", "SUGAR", "12.5", " 5", "1") +
                        journalRecord("01/05/83", "TILL TRANSFER", "7.25", "1", "01"));
}

const std::string kSale = "  1     01/02/83  OPENING SALE              100.00     ";
const std::string kFlourDebit = "  2     01/03/83  FLOUR                      40.00     ";
const std::string kSugarDebit = "  3     01/04/83  SUGAR                      12.50     ";
const std::string kTransfer = "  4     01/05/83  TILL TRANSFER               7.25     ";

const std::vector<AccountBlock> kBakeryBlocks = {
    {"ACCOUNT 1  CASH                ",
     {kSale, "  2     01/03/83  FLOUR                                     40.00     ",
      "  3     01/04/83  SUGAR                                     12.50     ", kTransfer},
     "     54.75   DEBIT"},
    {"ACCOUNT 5  SUPPLIES            ", {kFlourDebit, kSugarDebit}, "     52.50   DEBIT"},
    {"ACCOUNT 30 SALES               ",
     {"  1     01/02/83  OPENING SALE                             100.00     "},
     "    100.00   CREDIT"},
    {"ACCOUNT 40 LOAN                ", {}, "      0.00   NO ENTRY"},
};

TEST(AccountActivity, ScreenAndPaperToTheColumnThenTheLedgerIsOpenedAgain) {
  LedgerFolder folder;
  writeBakery(folder);
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "4\nY\n\n10\n");
  ASSERT_EQ(run.outcome.exitStatus, 0) << run.transcriptText();

  std::vector<std::string> expected = screenLines(kBakeryBlocks);
  // The report ends by closing the ledger: a cleared screen, then the menu.
  expected.insert(expected.end(), {"<clear>", "MENU:        1 TO INPUT DATA"});
  EXPECT_EQ(reportLines(run, "DO YOU WANT A HARD COPY? Y", expected.size()), expected)
      << run.transcriptText();
  EXPECT_EQ(run.printer, paperBytes(kBakeryBlocks) + "\f\r\n");
}

TEST(AccountActivity, OnlyNKeepsThePaperBlankAndOnlyYEjectsTheLastPage) {
  struct Case {
    const char* hardCopy;
    const char* continueAnswer;
    bool printed;
    bool formFeed;
  } cases[] = {
      {"Y", "", true, true},
      {"", "", true, false},
      {"YES", "", true, false},
      {"y", "", true, false},
      {"N", "", false, false},
      // The answer at the end does not take the place of the hard-copy answer.
      {"", "Y", true, false},
  };
  for (const Case& c : cases) {
    LedgerFolder folder;
    writeBakery(folder);
    ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "4\n" + c.hardCopy + "\n" +
                                    c.continueAnswer + "\n10\n");
    EXPECT_EQ(run.outcome.exitStatus, 0) << c.hardCopy;
    std::string expected = c.printed ? paperBytes(kBakeryBlocks) : "";
    if (c.formFeed) expected += "\f\r\n";
    EXPECT_EQ(run.printer, expected)
        << "hard copy '" << c.hardCopy << "', continue '" << c.continueAnswer << "'";
  }
}

TEST(AccountActivity, TheTotalStandsOnTheSideOfTheLargerSumWithSinglePrecisionLimits) {
  struct Entry {
    const char* amount;
    const char* debit;
    const char* credit;
  };
  struct Case {
    const char* label;
    std::vector<Entry> entries;  // account 1 against account 9
    const char* total;
  } cases[] = {
      {"no entry", {}, "      0.00   NO ENTRY"},
      {"equal sides", {{"100.00", "1", "9"}, {"100.00", "9", "1"}}, "      0.00   ZERO"},
      {"more debited", {{"100.00", "1", "9"}, {"40.00", "9", "1"}}, "     60.00   DEBIT"},
      {"more credited", {{"40.00", "1", "9"}, {"100.00", "9", "1"}}, "     60.00   CREDIT"},
      {"a debit below the limit", {{"0.04", "1", "9"}}, "      0.04   NO ENTRY"},
      {"a negative debit", {{"-10.00", "1", "9"}}, "     10.00   CREDIT"},
      {"a negative credit", {{"-10.00", "9", "1"}}, "     10.00   DEBIT"},
      {"both sides of the account", {{"25", "1", "1"}}, "     25.00   DEBIT"},
      // 0.0500000005 lies above 0.05 but within the single-precision limit.
      {"a debit sum just above 0.05",
       {{"0.05", "1", "9"}, {"5E-10", "1", "9"}},
       "      0.05   NO ENTRY"},
      // A difference of 0.00100000002, within the single-precision 0.001.
      {"a difference just above 0.001",
       {{"1", "1", "9"}, {"0.001", "1", "9"}, {"2E-11", "1", "9"}, {"1", "9", "1"}},
       "      0.00   ZERO"},
  };
  for (const Case& c : cases) {
    LedgerFolder folder;
    folder.write("LN", companyRecord(kCompany, ""));
    folder.write("LA", accountRecord("1", "CASH", "A") + accountRecord("9", "OTHER", "C"));
    std::string journal;
    for (const Entry& e : c.entries) journal += journalRecord("", "", e.amount, e.debit, e.credit);
    folder.write("L", journal);
    ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "4\nN\n\n10\n");
    auto total = std::find_if(run.transcript.begin(), run.transcript.end(),
                              [](const auto& line) { return line.starts_with(kTotalLead); });
    ASSERT_NE(total, run.transcript.end()) << c.label;
    EXPECT_EQ(total->substr(kTotalLead.size()), c.total) << c.label;
  }
}

TEST(AccountActivity, AnEmptyChartShowsTheTitlesOnly) {
  LedgerFolder folder;
  folder.write("LN", companyRecord(kCompany, " 1"));
  folder.write("LA", "");
  folder.write("L", journalRecord("01/02/83", "OPENING SALE", "100.00", "1", "30"));
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "4\nY\n\n10\n");
  EXPECT_EQ(reportLines(run, "DO YOU WANT A HARD COPY? Y", 4), screenLines({}));
  EXPECT_EQ(run.printer, paperBytes({}) + "\f\r\n");
}

TEST(AccountActivity, ReadsTheFirstThousandTransactionsOnly) {
  LedgerFolder folder;
  folder.write("LN", companyRecord(kCompany, "999"));
  folder.write("LA", accountRecord("1", "CASH", "A"));
  std::string journal;
  for (int i = 1; i < 1000; ++i) journal += journalRecord("01/02/83", "ELSEWHERE", "1", "8", "9");
  journal += journalRecord("03/31/83", "LAST READ", "1000000", "1", "9");
  journal += journalRecord("04/01/83", "NEVER READ", "5", "1", "9");
  folder.write("L", journal);
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "4\nN\n\n10\n");
  // Too wide for their masks, the number and the amount take the overflow form.
  const std::vector<AccountBlock> expected = {
      {"ACCOUNT 1  CASH                ",
       {"%1000     03/31/83  LAST READ              %1000000.00     "},
       "1000000.00   DEBIT"}};
  EXPECT_EQ(reportLines(run, "DO YOU WANT A HARD COPY? N", screenLines(expected).size()),
            screenLines(expected));
  EXPECT_EQ(run.printer, "");
}

}  // namespace
}  // namespace brambledge::testing
