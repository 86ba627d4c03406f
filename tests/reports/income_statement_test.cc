/*
 * Checks the income statement that choice 9 shows, and on request prints, before the balance
 * sheet. Each test writes a ledger, runs the program with the keys from statementKeys and compares
 * lines cut out of the run. statementBody gives the part below the heading, linesFrom a stretch
 * from a known line, and paperLines the printed text. The ledgers differ in signs, account types
 * and account numbers, to show which accounts are listed and how they enter the totals.
 */
#include <gtest/gtest.h>

#include "reports/report_fixture.h"

namespace brambledge::testing {
namespace {

// Ends the statement's heading and is what statementBody searches for. The balance sheet's row of
// hyphens is shorter, so a whole-line comparison does not confuse the two.
const std::string kHyphens(80, '-');

// Choice 9 with the hard-copy answer, Enter after the income statement and
// after the balance sheet, then choice 10.
std::string statementKeys(const LedgerFolder& folder, const std::string& hardCopy) {
  // The first line end after the answer belongs to it, so an empty hardCopy is a bare Enter at the
  // question.
  return startUpKeys(folder.base(), "03/31/83") + "9\n" + hardCopy + "\n\n\n10\n";
}

// The income statement's lines on the screen after its heading: from the
// empty line after the hyphens up to the prompt to continue.
std::vector<std::string> statementBody(const ProgramRun& run) {
  std::vector<std::string> lines;
  auto it = std::find(run.transcript.begin(), run.transcript.end(), kHyphens);
  // Without this return the step of two below would start from end() and leave the transcript.
  if (it == run.transcript.end()) return lines;
  // Two steps pass the hyphens and the empty line, so the first element is the first account line.
  // Stopping at the first prompt keeps the balance sheet out.
  for (it += 2; it != run.transcript.end() && *it != "PRESS ENTER TO CONTINUE"; ++it) {
    lines.push_back(*it);
  }
  return lines;
}

TEST(IncomeStatement, ScreenAndPaperByTheColumns) {
  LedgerFolder folder;
  writeLedger(folder, teaRoomChart(), teaRoomJournal());
  ProgramRun run = runProgramWith(statementKeys(folder, "Y"));
  ASSERT_EQ(run.outcome.exitStatus, 0) << run.transcriptText();

  // The revenue total ends three columns to the left of the other figures, on the screen and on
  // paper alike.
  const std::vector<std::string> statement = {
      std::string(19, ' ') + "BRAMBLE TEA ROOMS" + std::string(23, ' '),
      std::string(19, ' ') + "INCOME STATEMENT",
      "03/31/83",
      kHyphens,
      "",
      "SALES                       2500.25",
      "                        -----------",
      "        TOTAL REVENUES   2500.25",
      " ",
      "EXPENSES",
      "RENT                         800.00",
      "WAGES                        650.75",
      "                        -----------",
      "        TOTAL EXPENSES      1450.75",
      " ",
      "       NET INCOME           1049.50",
  };
  std::vector<std::string> screen = {"DO YOU WANT A HARD COPY (Y OR N)? Y", "<clear>"};
  screen.insert(screen.end(), statement.begin(), statement.end());
  screen.push_back("PRESS ENTER TO CONTINUE");
  // The balance sheet follows on a cleared screen.
  screen.push_back("<clear>");
  EXPECT_EQ(linesFrom(run, screen.front(), screen.size()), screen);

  // The same lines on paper, then the form feed; the balance sheet follows.
  std::vector<std::string> paper = paperLines(run.printer);
  // Keeps the statement's 16 lines and the form feed, and cuts off the balance sheet. The minimum
  // matters when the paper is shorter: resize alone would pad it with empty lines.
  paper.resize(std::min(paper.size(), statement.size() + 1));
  std::vector<std::string> expectedPaper = statement;
  expectedPaper.push_back("\f");
  EXPECT_EQ(paper, expectedPaper);
}

// The answer must be exactly "Y"; the accounts summary works the other way round and prints unless
// the answer is "N".
TEST(IncomeStatement, OnlyTheAnswerYPrintsEitherReport) {
  for (const char* answer : {"y", "", "N", "YES"}) {
    LedgerFolder folder;
    writeLedger(folder, teaRoomChart(), teaRoomJournal());
    ProgramRun run = runProgramWith(statementKeys(folder, answer));
    EXPECT_EQ(run.outcome.exitStatus, 0) << answer;
    // Eleven lines: three for the revenues, a blank, five for the expenses, a blank and the net
    // income. The screen does not depend on the answer.
    EXPECT_EQ(statementBody(run).size(), 11u) << answer;
    EXPECT_EQ(run.printer, "") << answer;
  }
}

// Revenues are shown as credits less debits and expenses as debits less credits, so an account
// that runs against its type appears negative and lowers its section's total. Lines follow the
// chart's order, and the second account 50 keeps its own name.
TEST(IncomeStatement, SignsSectionsAndANetLoss) {
  LedgerFolder folder;
  writeLedger(folder,
              {accountRecord("10", "CASH", "A"), accountRecord("50", "SALES", "R"),
               accountRecord("51", "REFUNDS", "R"), accountRecord("60", "SUPPLIES", "E"),
               accountRecord("61", "DISCOUNTS", "E"),
               // The same number again: listed twice, counted twice.
               accountRecord("50", "SALES AGAIN", "R"),
               // Types other than exactly "R" and "E" are in neither section.
               accountRecord("70", "LOWER CASE", "e"), accountRecord("71", "NO TYPE", "")},
              {journalRecord("01/02/83", "SALE", "300", "10", "50"),
               // A revenue account with more debits than credits.
               journalRecord("01/03/83", "REFUND", "45.50", "51", "10"),
               journalRecord("01/04/83", "SUPPLIES", "800", "60", "10"),
               // An expense account with more credits than debits.
               journalRecord("01/05/83", "DISCOUNT", "20", "10", "61"),
               journalRecord("01/06/83", "ODD", "99", "70", "71")});
  ProgramRun run = runProgramWith(statementKeys(folder, "N"));
  // Revenues 300 - 45.50 + 300 = 554.50; expenses 800 - 20 = 780; a loss of
  // 225.50.
  EXPECT_EQ(statementBody(run), (std::vector<std::string>{
                                    "SALES                        300.00",
                                    "REFUNDS                      -45.50",
                                    "SALES AGAIN                  300.00",
                                    "                        -----------",
                                    "        TOTAL REVENUES    554.50",
                                    " ",
                                    "EXPENSES",
                                    "SUPPLIES                     800.00",
                                    "DISCOUNTS                    -20.00",
                                    "                        -----------",
                                    "        TOTAL EXPENSES       780.00",
                                    " ",
                                    "       NET INCOME           -225.50",
                                }));
}

TEST(IncomeStatement, WithoutRevenueAccountsTheTotalFollowsTheHyphens) {
  LedgerFolder folder;
  writeLedger(folder, {accountRecord("10", "CASH", "A")}, {});
  ProgramRun run = runProgramWith(statementKeys(folder, "N"));
  // Starts at the hyphens, since statementBody would drop the empty line that has to come before
  // the total's own hyphens.
  EXPECT_EQ(linesFrom(run, kHyphens, 4),
            (std::vector<std::string>{kHyphens, "", "                        -----------",
                                      "        TOTAL REVENUES      0.00"}));
}

// Negative account numbers are left out of the lists and the totals. If they counted, revenues
// would be 70 - 20 = 50, expenses 5 and net income 45; the statement shows 70.00 instead.
TEST(IncomeStatement, AccountNumbersWithoutAPlaceAreListedNowhere) {
  LedgerFolder folder;
  writeLedger(folder,
              {accountRecord("-5", "RETURNS", "R"), accountRecord("-1", "BAD DEBTS", "E"),
               accountRecord("10", "CASH", "A"), accountRecord("50", "SALES", "R")},
              {journalRecord("01/02/83", "SALE", "70", "10", "50"),
               journalRecord("01/03/83", "RETURN", "20", "-5", "10"),
               journalRecord("01/04/83", "WRITE OFF", "5", "-1", "10")});
  ProgramRun run = runProgramWith(statementKeys(folder, "N"));
  EXPECT_EQ(run.outcome.exitStatus, 0);
  EXPECT_EQ(statementBody(run), (std::vector<std::string>{
                                    "SALES                         70.00",
                                    "                        -----------",
                                    "        TOTAL REVENUES     70.00",
                                    " ",
                                    "EXPENSES",
                                    "                        -----------",
                                    "        TOTAL EXPENSES         0.00",
                                    " ",
                                    "       NET INCOME             70.00",
                                }));
}

}  // namespace
}  // namespace brambledge::testing
