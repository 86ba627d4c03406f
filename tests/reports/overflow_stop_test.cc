// A value beyond the number range stops the program in the middle of a
// report; the screen and the paper hold exactly what the report shows before
// that value. 1.7E38 lies just inside the range, twice it beyond.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "reports/report_fixture.h"

namespace brambledge::testing {
namespace {

const std::string kBeyondHalf = "% 17000.00D+34";

struct OverflowCase {
  const char* label;
  std::vector<std::string> chart;
  std::vector<std::string> journal;
  std::string keys;  // after the start-up: the menu choice and the answers
  // The last screen lines before the stop's message, which begins with a
  // line end of its own (an empty line after a line that was ended), and
  // the last lines on paper.
  std::vector<std::string> screenTail;
  std::vector<std::string> paperTail;
};

// The label alone, so that the listed test names stay the same from run to run.
void PrintTo(const OverflowCase& c, std::ostream* out) { *out << c.label; }

std::vector<std::string> tail(const std::vector<std::string>& lines, std::size_t end,
                              std::size_t count) {
  const std::size_t start = end > count ? end - count : 0;
  return {lines.begin() + static_cast<std::ptrdiff_t>(start),
          lines.begin() + static_cast<std::ptrdiff_t>(end)};
}

class ReportOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(ReportOverflow, ScreenAndPaperStopWhereTheValueWouldBeShown) {
  const OverflowCase& c = GetParam();
  LedgerFolder folder;
  writeLedger(folder, c.chart, c.journal);
  ProgramRun run = runProgramWith(startUpKeys(folder.base(), "03/31/83") + c.keys);
  ASSERT_EQ(run.outcome.exitStatus, 1) << run.transcriptText();
  ASSERT_TRUE(run.outcome.lastWords.starts_with("Overflow at address ")) << run.outcome.lastWords;

  const auto stop =
      std::find_if(run.transcript.begin(), run.transcript.end(),
                   [](const std::string& line) { return line.starts_with("Overflow"); });
  const std::size_t messageLine = static_cast<std::size_t>(stop - run.transcript.begin());
  EXPECT_EQ(tail(run.transcript, messageLine, c.screenTail.size()), c.screenTail);
  const std::vector<std::string> paper = paperLines(run.printer);
  EXPECT_EQ(tail(paper, paper.size(), c.paperTail.size()), c.paperTail);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ReportOverflow,
    ::testing::Values(
        // The amount is the last item of its line.
        OverflowCase{"an activity amount",
                     {accountRecord("10", "CASH", "A")},
                     {journalRecord("01/02/83", "TEA", "5", "10", "20"),
                      journalRecord("01/03/83", "DAMAGED", "1E39", "20", "10")},
                     "4\nY\n",
                     {"  1     01/02/83  TEA                         5.00     ",
                      "  2     01/03/83  DAMAGED                "},
                     {"         1     01/02/83  TEA                         5.00     "}},
        // Each transaction line is shown and printed before it is added.
        OverflowCase{"an activity sum",
                     {accountRecord("10", "CASH", "A")},
                     {journalRecord("01/02/83", "BIG", "1.7E38", "10", "20"),
                      journalRecord("01/03/83", "BIGGER", "1.7E38", "10", "20")},
                     "4\nY\n",
                     {"  2     01/03/83  BIGGER                 " + kBeyondHalf + "     ", ""},
                     {"         2     01/03/83  BIGGER                 " + kBeyondHalf + "     "}},
        // The totals come before any account line.
        OverflowCase{
            "an amount",
            {accountRecord("10", "CASH", "A")},
            {journalRecord("01/02/83", "DAMAGED", "1E39", "10", "10")},
            "5\nY\n",
            {"ACCT       NAME                     DEBIT       CREDIT  DEBIT - CREDIT", ""},
            {" ", "ACCT       NAME                     DEBIT       CREDIT  DEBIT - CREDIT"}},
        // The line stops before its last figure, on the screen; the paper
        // gets the line only once the screen has all of it.
        OverflowCase{"a summary difference",
                     {accountRecord("10", "CASH", "A"), accountRecord("20", "SALES", "R")},
                     {journalRecord("01/02/83", "SALE", "1.7E38", "10", "20"),
                      journalRecord("01/02/83", "REFUND", "-1.7E38", "21", "10")},
                     "5\nY\n",
                     {"10         CASH                % 170000.00D+33   %-170000.00D+33   "},
                     {"ACCT       NAME                     DEBIT       CREDIT  DEBIT - CREDIT"}},
        // Each revenue line is shown on the screen, counted, then printed:
        // the line whose count overflows never reaches the paper.
        OverflowCase{"the revenue total",
                     {accountRecord("10", "CASH", "A"), accountRecord("11", "BANK", "A"),
                      accountRecord("50", "SALES", "R"), accountRecord("51", "FEES", "R")},
                     {journalRecord("01/02/83", "SALE", "1.7E38", "10", "50"),
                      journalRecord("01/02/83", "FEE", "1.7E38", "11", "51")},
                     "9\nY\n",
                     {"", "SALES                     " + kBeyondHalf,
                      "FEES                      " + kBeyondHalf, ""},
                     {"", "SALES                     " + kBeyondHalf}},
        // The closing lines are shown up to the figure itself; the paper
        // gets the block only after the screen has all of it.
        OverflowCase{"liabilities plus capital",
                     {accountRecord("10", "CASH", "A"), accountRecord("30", "LOAN", "L"),
                      accountRecord("40", "CAPITAL", "C")},
                     {journalRecord("01/02/83", "LOAN", "1.7E38", "10", "30"),
                      journalRecord("01/02/83", "OWNER", "1.7E38", "12", "40")},
                     "9\nY\n\n",
                     {"CAPITAL                          " + kBeyondHalf,
                      "NET INCOME TO RETAINED EARNINGS   0 ",
                      "                                 ------------",
                      "           TOTAL CAPITAL         " + kBeyondHalf, " ",
                      "LIABILITIES PLUS CAPITAL" + std::string(22, ' ')},
                     {"       CAPITAL", " ", "CAPITAL                          " + kBeyondHalf}}),
    [](const auto& info) {
      std::string name = info.param.label;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

}  // namespace
}  // namespace brambledge::testing
