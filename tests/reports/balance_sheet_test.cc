/*
 * Runs the program on small ledgers and compares the balance sheet it shows and prints with
 * expected text, line by line. Each test writes a ledger into its own folder, feeds the keys in
 * through runProgramWith and then reads the finished run: the transcript for the screen, the
 * printer text for the paper. Choice 9 brings the income statement first, so a test has to find
 * the sheet within the run, either by its first heading or by counting on from the statement's
 * last line.
 */
#include <gtest/gtest.h>

#include "reports/report_fixture.h"

namespace brambledge::testing {
namespace {

// The label, then the blanks up to the figure in columns 47-56.
const std::string kLiabilitiesPlusCapital = "LIABILITIES PLUS CAPITAL" + std::string(22, ' ');

// Choice 9, the hard-copy answer, Enter after the income statement and after the balance sheet,
// then choice 10. The first of the three line ends in a row finishes the answer itself.
std::string statementKeys(const LedgerFolder& folder, const std::string& hardCopy) {
  return startUpKeys(folder.base(), "03/31/83") + "9\n" + hardCopy + "\n\n\n10\n";
}

// The balance sheet's lines on the screen from the first "ASSETS" heading
// up to the prompt to continue.
std::vector<std::string> sheetBody(const ProgramRun& run) {
  std::vector<std::string> lines;
  // Whole lines are compared, so the indented "TOTAL ASSETS" line cannot match. Without the
  // heading the search ends at end() and the caller gets an empty list, which fails its check.
  auto it = std::find(run.transcript.begin(), run.transcript.end(), "       ASSETS");
  for (; it != run.transcript.end() && *it != "PRESS ENTER TO CONTINUE"; ++it) {
    lines.push_back(*it);
  }
  return lines;
}

TEST(BalanceSheet, ScreenAndPaperByTheColumns) {
  LedgerFolder folder;
  writeLedger(folder, teaRoomChart(), teaRoomJournal());
  ProgramRun run = runProgramWith(statementKeys(folder, "Y"));
  ASSERT_EQ(run.outcome.exitStatus, 0) << run.transcriptText();

  // Screen and paper differ in three places: the indent of the first two lines, the number of
  // hyphens, and the liabilities heading, which names the capital only on the screen. The net
  // income figure stands outside the columns, as 1049.5 with a blank after it.
  auto sheet = [](bool paper) {
    const std::string indent(paper ? 24 : 9, ' ');
    return std::vector<std::string>{
        indent + "BRAMBLE TEA ROOMS" + std::string(23, ' '),
        indent + "BALANCE SHEET",
        "03/31/83",
        std::string(paper ? 58 : 57, '-'),
        "       ASSETS",
        " ",
        "CASH                               5849.50",
        "EQUIPMENT                          1200.50",
        "                                 ------------",
        "           TOTAL ASSETS            7050.00       7050.00     ",
        " ",
        paper ? "       LIABILITIES" : "       LIABILITIES AND CAPITAL",
        " ",
        "LOAN PAYABLE                       1000.50",
        "                                 ------------",
        "           TOTAL LIABILITIES       1000.50",
        " ",
        "       CAPITAL",
        " ",
        "OWNER CAPITAL                      5000.00",
        "NET INCOME TO RETAINED EARNINGS   1049.5 ",
        "                                 ------------",
        "           TOTAL CAPITAL           6049.50",
        " ",
        kLiabilitiesPlusCapital + "   7050.00",
    };
  };
  // After the income statement's last line and its prompt.
  std::vector<std::string> screen = {"       NET INCOME           1049.50",
                                     "PRESS ENTER TO CONTINUE", "<clear>"};
  const std::vector<std::string> onScreen = sheet(false);
  screen.insert(screen.end(), onScreen.begin(), onScreen.end());
  for (const char* line : {"PRESS ENTER TO CONTINUE", "<clear>", "MENU:        1 TO INPUT DATA"}) {
    screen.push_back(line);
  }
  // The stretch starts at the net income line because that text marks one place, while the prompt
  // to continue comes after both reports. A missing or extra line shifts the rest and fails.
  EXPECT_EQ(linesFrom(run, screen.front(), screen.size()), screen);

  // On paper the balance sheet follows the income statement's form feed and
  // ends with its own.
  const std::size_t start = run.printer.find("\f\r\n");
  ASSERT_NE(start, std::string::npos);
  std::vector<std::string> expectedPaper = sheet(true);
  expectedPaper.push_back("\f");
  // Three characters are skipped: the form feed and its line end. The comparison runs to the end
  // of the printer text, so output after the second form feed would fail too.
  EXPECT_EQ(paperLines(run.printer.substr(start + 3)), expectedPaper);
}

// Assets of -27.50 stand against -20.50 on the other side. The 7 between them is the ODD entry:
// its credit lowers cash, but its debit goes to account 70, whose type "a" keeps it out of the
// sections and of net income.
TEST(BalanceSheet, ANetLossWithoutCapitalAccounts) {
  LedgerFolder folder;
  writeLedger(folder,
              {accountRecord("10", "CASH", "A"), accountRecord("50", "SALES", "R"),
               accountRecord("60", "RENT", "E"),
               // Types other than exactly "A", "L" and "C" are in no section.
               accountRecord("70", "LOWER CASE", "a"), accountRecord("71", "REVENUE", "R")},
              {journalRecord("01/02/83", "SALE", "100", "10", "50"),
               journalRecord("01/03/83", "RENT", "120.50", "60", "10"),
               journalRecord("01/04/83", "ODD", "7", "70", "10")});
  ProgramRun run = runProgramWith(statementKeys(folder, "N"));
  // Cash 100 - 120.50 - 7 = -27.50; the loss of 20.50 is the whole capital.
  EXPECT_EQ(sheetBody(run), (std::vector<std::string>{
                                "       ASSETS",
                                " ",
                                "CASH                                -27.50",
                                "                                 ------------",
                                "           TOTAL ASSETS             -27.50        -27.50     ",
                                " ",
                                "       LIABILITIES AND CAPITAL",
                                " ",
                                "                                 ------------",
                                "           TOTAL LIABILITIES          0.00",
                                " ",
                                "       CAPITAL",
                                " ",
                                "NET INCOME TO RETAINED EARNINGS  -20.5 ",
                                "                                 ------------",
                                "           TOTAL CAPITAL            -20.50",
                                " ",
                                kLiabilitiesPlusCapital + "    -20.50",
                            }));
}

// Liabilities of 2^17 and a cent: a single-precision copy would hold them
// as 131072.015625 and show liabilities plus capital a cent above the
// assets.
TEST(BalanceSheet, BalancedBooksAboveTwoToTheSeventeenthStayEqual) {
  // The 0.03 makes such a copy visible: 131072.015625 + 0.03 = 131072.045625 would be shown as
  // 131072.05, not 131072.04.
  LedgerFolder folder;
  writeLedger(folder,
              {accountRecord("10", "CASH", "A"), accountRecord("30", "MORTGAGE", "L"),
               accountRecord("40", "CAPITAL", "C")},
              {journalRecord("01/02/83", "MORTGAGE", "131072.01", "10", "30"),
               journalRecord("01/03/83", "INVESTED", "0.03", "10", "40")});
  ProgramRun run = runProgramWith(statementKeys(folder, "N"));
  const std::vector<std::string> body = sheetBody(run);
  ASSERT_EQ(body.size(), 20u) << run.transcriptText();
  EXPECT_EQ(body[4], "           TOTAL ASSETS          131072.04     131072.04     ");
  EXPECT_EQ(body[10], "           TOTAL LIABILITIES     131072.01");
  EXPECT_EQ(body[19], "LIABILITIES PLUS CAPITAL                       131072.04");
}

// A negative account number drops its own side of a transaction while the other side still counts,
// so the sheet shows 550 against 500. With the missing sides, assets of 550 + 30 would equal 80 +
// 500.
TEST(BalanceSheet, AccountNumbersWithoutAPlaceAreListedNowhere) {
  LedgerFolder folder;
  writeLedger(folder,
              {accountRecord("-5", "PETTY CASH", "A"), accountRecord("-9", "OVERDRAFT", "L"),
               accountRecord("10", "CASH", "A"), accountRecord("40", "CAPITAL", "C")},
              {journalRecord("01/02/83", "INVESTED", "500", "10", "40"),
               journalRecord("01/03/83", "TO PETTY CASH", "30", "-5", "10"),
               journalRecord("01/04/83", "OVERDRAWN", "80", "10", "-9")});
  ProgramRun run = runProgramWith(statementKeys(folder, "N"));
  EXPECT_EQ(run.outcome.exitStatus, 0);
  // Only the sides with a place count: cash 500 - 30 + 80 = 550.
  EXPECT_EQ(sheetBody(run), (std::vector<std::string>{
                                "       ASSETS",
                                " ",
                                "CASH                                550.00",
                                "                                 ------------",
                                "           TOTAL ASSETS             550.00        550.00     ",
                                " ",
                                "       LIABILITIES AND CAPITAL",
                                " ",
                                "                                 ------------",
                                "           TOTAL LIABILITIES          0.00",
                                " ",
                                "       CAPITAL",
                                " ",
                                "CAPITAL                             500.00",
                                "NET INCOME TO RETAINED EARNINGS   0 ",
                                "                                 ------------",
                                "           TOTAL CAPITAL            500.00",
                                " ",
                                kLiabilitiesPlusCapital + "    500.00",
                            }));
}

}  // namespace
}  // namespace brambledge::testing
