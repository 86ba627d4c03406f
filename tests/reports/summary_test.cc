/*
 * Checks the accounts summary of choice 5: one line for each listed account with its debits, its
 * credits and the difference. The tests write a ledger, run the program with typed keys and
 * compare the screen's account lines, and in some cases the printer text, with figures worked out
 * by hand. They cover how account numbers are matched, what is left out of the totals, and when
 * the report prints or stops. The last test builds a random ledger and keeps its own totals to
 * compare with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "reports/report_fixture.h"

namespace brambledge::testing {
namespace {

// Serves both as expected text and as the mark from which accountLines and linesFrom find the
// report in the transcript.
const std::string kColumnHeadings =
    "ACCT       NAME                     DEBIT       CREDIT  DEBIT - CREDIT";
// The name and the blanks after it fill 40 columns, 17 + 23, so a company name of another length
// needs another number of blanks.
const std::string kCompanyLine = std::string(16, ' ') + "BRAMBLE TEA ROOMS" + std::string(23, ' ');
const std::string kTitleLine = std::string(16, ' ') + "ACCOUNTS SUMMARY";

// The keys for one summary: choice 5, the hard-copy answer, Enter at the
// prompt to return, then choice 10.
std::string summaryKeys(const LedgerFolder& folder, const std::string& hardCopy) {
  return startUpKeys(folder.base()) + "5\n" + hardCopy + "\n\n10\n";
}

// The summary's account lines on the screen, from the line after the
// column headings up to the prompt to return.
std::vector<std::string> accountLines(const ProgramRun& run) {
  std::vector<std::string> lines;
  auto it = std::find(run.transcript.begin(), run.transcript.end(), kColumnHeadings);
  // The result is empty here, just as for a report without accounts; a test of an empty chart has
  // to tell the two apart by other means.
  if (it == run.transcript.end()) return lines;
  for (++it; it != run.transcript.end() && *it != "PRESS ENTER TO RETURN"; ++it) {
    lines.push_back(*it);
  }
  return lines;
}

TEST(AccountsSummary, ScreenAndPaperByTheColumns) {
  LedgerFolder folder;
  writeLedger(folder, teaRoomChart(), teaRoomJournal());
  // Letters at the prompt to return are refused and the prompt comes again.
  ProgramRun run = runProgramWith(startUpKeys(folder.base(), "03/31/83") + "5\nY\nAB\n\n10\n");
  ASSERT_EQ(run.outcome.exitStatus, 0) << run.transcriptText();

  // The last figure is debits less credits, so accounts with more credits, such as 30 with 200.00
  // - 1200.50, come out negative.
  const std::vector<std::string> accounts = {
      "10         CASH                   7500.25      1650.75      5849.50   ",
      "20         EQUIPMENT              1200.50         0.00      1200.50   ",
      "30         LOAN PAYABLE            200.00      1200.50     -1000.50   ",
      "40         OWNER CAPITAL             0.00      5000.00     -5000.00   ",
      "50         SALES                     0.00      2500.25     -2500.25   ",
      "60         RENT                    800.00         0.00       800.00   ",
      "70         WAGES                   650.75         0.00       650.75   ",
  };
  std::vector<std::string> screen = {"DO YOU WANT A HARD COPY (Y OR N)? Y",
                                     "<clear>",
                                     kCompanyLine,
                                     kTitleLine,
                                     " ",
                                     kColumnHeadings};
  screen.insert(screen.end(), accounts.begin(), accounts.end());
  for (const char* line : {"PRESS ENTER TO RETURNAB", "?Redo from start", "PRESS ENTER TO RETURN",
                           "<clear>", "MENU:        1 TO INPUT DATA"}) {
    screen.push_back(line);
  }
  EXPECT_EQ(linesFrom(run, screen.front(), screen.size()), screen);

  // The paper has the date under the title; the form feed closes it.
  std::string paper =
      kCompanyLine + "\r\n" + kTitleLine + "\r\n03/31/83\r\n \r\n" + kColumnHeadings + "\r\n";
  for (const std::string& line : accounts) paper += line + "\r\n";
  paper += "\f\r\n";
  // The whole printer text is compared, line ends included, so the report must be the only thing
  // printed in the run.
  EXPECT_EQ(run.printer, paper);
}

// Any answer but exactly "N" prints, even a bare Enter, a small "n" or "NO". The screen shows the
// seven accounts in either case.
TEST(AccountsSummary, OnlyTheAnswerNKeepsThePrinterSilent) {
  const struct {
    const char* answer;
    bool printed;
  } cases[] = {{"N", false}, {"", true}, {"n", true}, {"Y", true}, {"NO", true}};
  for (const auto& c : cases) {
    LedgerFolder folder;
    writeLedger(folder, teaRoomChart(), teaRoomJournal());
    ProgramRun run = runProgramWith(summaryKeys(folder, c.answer));
    EXPECT_EQ(accountLines(run).size(), 7u) << c.answer;
    if (c.printed) {
      // Five heading lines with the date, seven accounts and the form feed make 13.
      EXPECT_EQ(paperLines(run.printer).size(), 13u) << c.answer;
      EXPECT_TRUE(run.printer.ends_with("650.75   \r\n\f\r\n")) << c.answer;
    } else {
      EXPECT_EQ(run.printer, "") << c.answer;
    }
  }
}

// Numbers written "5", "05" and "5 " are one account. Its debits are 100 - 2.25 = 97.75 and its
// credits 12.50. Account 9 has debits of 40 and credits of 40 - 2.25 = 37.75. The summary shows
// the number by its value, whatever the chart's spelling.
TEST(AccountsSummary, AccountsMeetByNumericValue) {
  LedgerFolder folder;
  writeLedger(folder,
              {accountRecord("5", "BANK", "A"), accountRecord(" 7", "FEES", "E"),
               accountRecord("05", "BANK AGAIN", "A"), accountRecord("9", "SUSPENSE", "A")},
              {
                  journalRecord("01/02/83", "DEPOSIT", "100", "05", "7"),
                  journalRecord("01/03/83", "FEE", "12.5", " 7", "5 "),
                  // The same account on both sides raises both of its totals.
                  journalRecord("01/04/83", "TRANSFER", "40", "9", "9"),
                  // A negative amount lowers the totals; a text that is not a
                  // number adds nothing.
                  journalRecord("01/05/83", "REVERSAL", "-2.25", "05", "9"),
                  journalRecord("01/06/83", "TYPO", "ABC", "5", "9"),
              });
  ProgramRun run = runProgramWith(summaryKeys(folder, "N"));
  // Both accounts numbered 5 show the same totals and the first one's name.
  EXPECT_EQ(accountLines(run),
            (std::vector<std::string>{
                " 5         BANK                     97.75        12.50        85.25   ",
                " 7         FEES                     12.50       100.00       -87.50   ",
                " 5         BANK                     97.75        12.50        85.25   ",
                " 9         SUSPENSE                 40.00        37.75         2.25   ",
            }));
}

TEST(AccountsSummary, EmptyChartAndEmptyJournal) {
  {
    LedgerFolder folder;
    writeLedger(folder, {}, teaRoomJournal());
    ProgramRun run = runProgramWith(summaryKeys(folder, "N"));
    // Looks for the headings with the prompt right after them. accountLines would be just as empty
    // if the report had not appeared at all.
    EXPECT_EQ(linesFrom(run, kColumnHeadings, 2),
              (std::vector<std::string>{kColumnHeadings, "PRESS ENTER TO RETURN"}));
  }
  {
    LedgerFolder folder;
    writeLedger(folder, {accountRecord("10", "CASH", "A")}, {});
    ProgramRun run = runProgramWith(summaryKeys(folder, "N"));
    EXPECT_EQ(accountLines(run),
              (std::vector<std::string>{
                  "10         CASH                      0.00         0.00         0.00   "}));
  }
}

TEST(AccountsSummary, OnlyTheFirstThousandJournalRecordsCount) {
  LedgerFolder folder;
  // One record more than is counted, each with an amount of 1, so the total shown equals the
  // number of records read: 1000.00, not 1001.00.
  std::vector<std::string> journal(1001, journalRecord("01/02/83", "TEA", "1", "10", "20"));
  writeLedger(folder, {accountRecord("10", "CASH", "A"), accountRecord("20", "SALES", "R")},
              journal);
  ProgramRun run = runProgramWith(summaryKeys(folder, "N"));
  EXPECT_EQ(accountLines(run),
            (std::vector<std::string>{
                "10         CASH                   1000.00         0.00      1000.00   ",
                "20         SALES                     0.00      1000.00     -1000.00   "}));
}

TEST(AccountsSummary, AccountZeroShowsTheJournalOnceEveryRun) {
  LedgerFolder folder;
  // Empty and non-numeric account numbers are account 0.
  writeLedger(folder, {accountRecord("0", "UNSORTED", "A"), accountRecord("10", "CASH", "A")},
              {journalRecord("01/02/83", "NO ACCOUNT", "25", "", "10"),
               journalRecord("01/03/83", "BAD ACCOUNT", "5", "10", "X")});
  // Two summaries in one run, which summaryKeys cannot give. Totals carried over from the first
  // would show 50.00 and 10.00 in the second, and the identical line would not be found again.
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "5\nN\n\n5\nN\n\n10\n");
  const std::string unsorted =
      " 0         UNSORTED                 25.00         5.00        20.00   ";
  const std::string text = run.transcriptText();
  const std::size_t first = text.find(unsorted);
  // Has to stop the test: npos + 1 wraps to 0, and the second search would then start from the
  // beginning.
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_NE(text.find(unsorted, first + 1), std::string::npos) << text;
}

// The listed differences, 250.00 and -50.00, do not cancel out. The 200.00 left over is what the
// uncounted sides of account -5 would balance, 300 less 100.
TEST(AccountsSummary, AccountNumbersWithoutAPlaceAreLeftOut) {
  LedgerFolder folder;
  writeLedger(folder,
              {accountRecord("-5", "OVERDRAFT", "L"), accountRecord("10", "CASH", "A"),
               accountRecord("20", "SALES", "R")},
              {journalRecord("01/02/83", "DRAWN", "300", "10", "-5"),
               journalRecord("01/03/83", "REPAID", "100", "-5", "10"),
               journalRecord("01/04/83", "SALE", "50", "10", "20")});
  ProgramRun run = runProgramWith(summaryKeys(folder, "N"));
  EXPECT_EQ(run.outcome.exitStatus, 0);
  // The -5 sides are not counted; the other side of each record is.
  EXPECT_EQ(accountLines(run),
            (std::vector<std::string>{
                "10         CASH                    350.00       100.00       250.00   ",
                "20         SALES                     0.00        50.00       -50.00   "}));
}

TEST(AccountsSummary, AnAmountBeyondTheNumberRangeStopsTheReport) {
  LedgerFolder folder;
  writeLedger(folder, {accountRecord("10", "CASH", "A")},
              {journalRecord("01/02/83", "DAMAGED", "1E99", "10", "10")});
  ProgramRun run = runProgramWith(summaryKeys(folder, "N"));
  EXPECT_EQ(run.outcome.exitStatus, 1);
  // Only the start of the message is compared, which leaves the address after it open.
  EXPECT_TRUE(run.outcome.lastWords.starts_with("Overflow at address ")) << run.outcome.lastWords;
}

// A few hundred random transactions over a chart whose numbers are written
// in several ways; the totals are kept here in whole cents and set beside
// every summary line.
TEST(AccountsSummary, RandomLedgerMatchesTotalsKeptInCents) {
  // The chart is deliberately not in numeric order, 8 coming after 12, and the expected lines are
  // built in this same order.
  const std::vector<std::pair<int, std::string>> accounts = {
      {1, "1 "}, {7, "07"}, {12, "12"}, {8, " 8"}, {40, "40"}, {63, "63"}, {99, "99"}};
  std::vector<std::string> chart;
  for (const auto& [number, text] : accounts) {
    chart.push_back(accountRecord(text, "ACCOUNT " + std::to_string(number), "A"));
  }
  // A fixed seed repeats the same ledger on every run with the same library. Another library may
  // draw other numbers, which does no harm because the expected totals come from the same draws.
  std::mt19937 random(1983);
  auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
  // A one-digit number as "5", "05", " 5" or "5 ".
  auto numberText = [&](int number) {
    if (number >= 10) return std::to_string(number);
    const std::string digit = std::to_string(number);
    const std::string forms[] = {digit, "0" + digit, " " + digit, digit + " "};
    return forms[pick(4)];
  };
  std::map<int, long long> debitCents, creditCents;
  std::vector<std::string> journal;
  // Stays below the thousand records that count, so every transaction must show up in the totals.
  for (int i = 0; i < 400; ++i) {
    const long long cents = pick(2000000) - 100000;  // -1000.00 to 18999.99
    char amount[16];
    // The sign is written separately because division drops it for amounts under one: -50 cents
    // gives 0 before the point and has to read "-0.50".
    std::snprintf(amount, sizeof amount, "%s%lld.%02lld", cents < 0 ? "-" : "",
                  std::llabs(cents) / 100, std::llabs(cents) % 100);
    // Debit and credit are drawn independently, so one account may stand on both sides and then
    // has both totals raised.
    const int debit = accounts[pick(accounts.size())].first;
    const int credit = accounts[pick(accounts.size())].first;
    debitCents[debit] += cents;
    creditCents[credit] += cents;
    // Which of the two numberText calls draws first is left open by the language. It does not
    // matter, since every spelling means the same account.
    journal.push_back(
        journalRecord("02/01/83", "RANDOM", amount, numberText(debit), numberText(credit)));
  }
  LedgerFolder folder;
  writeLedger(folder, chart, journal);
  ProgramRun run = runProgramWith(summaryKeys(folder, "N"));

  auto money = [](long long cents) {
    char text[16];
    // Sums stay exact as whole cents, and the one division comes at the very end, so rounding
    // cannot build up on this side of the comparison.
    std::snprintf(text, sizeof text, "%10.2f   ", static_cast<double>(cents) / 100);
    return std::string(text);
  };
  std::vector<std::string> expected;
  for (const auto& [number, text] : accounts) {
    // Room for two digits, nine blanks and the terminating zero; an account number of three digits
    // would be cut short.
    char head[12];
    std::snprintf(head, sizeof head, "%2d         ", number);
    std::string name = "ACCOUNT " + std::to_string(number);
    name.resize(20, ' ');
    // An account that was not drawn has no entry yet, and operator[] adds it with 0, which matches
    // the 0.00 the report shows.
    const long long debit = debitCents[number];
    const long long credit = creditCents[number];
    expected.push_back(head + name + money(debit) + money(credit) + money(debit - credit));
  }
  EXPECT_EQ(accountLines(run), expected);
}

}  // namespace
}  // namespace brambledge::testing
