#include "reports/accounts_summary.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "reports/account_totals.h"
#include "reports/reports.h"
#include "services/hard_copy.h"
#include "services/numbers.h"
#include "services/output_lines.h"

namespace brambledge {

namespace {

constexpr std::string_view kTitle = "ACCOUNTS SUMMARY";
constexpr std::string_view kColumnHeadings =
    "ACCT       NAME                     DEBIT       CREDIT  DEBIT - CREDIT";
constexpr std::string_view kAmountMask = "#######.##   ";
constexpr int kTitleColumn = 17;

void writeHeading(Console& console, Channel channel, const ReportHeading& heading) {
  showLineAt(console, channel, kTitleColumn, heading.companyName);
  showLineAt(console, channel, kTitleColumn, kTitle);
  // Only the paper carries the date.
  if (channel == Channel::kPrinter) showLine(console, channel, heading.date);
  showLine(console, channel, " ");
  showLine(console, channel, kColumnHeadings);
}

// The account number, its name, its debit total, credit total and their
// difference.
void writeAccountLine(Console& console, Channel channel, const SummaryLine& line,
                      const ReportStop& stop) {
  console.beginStatement(channel);
  console.useMask("##         ");
  console.printNumber(line.index, Precision::kSingle, ItemSeparator::kAdjacent);
  console.beginStatement(channel);
  console.printText(line.accountName, ItemSeparator::kAdjacent);
  console.useMask(kAmountMask);
  console.printNumber(line.debit, Precision::kDouble, ItemSeparator::kAdjacent);
  console.printNumber(line.credit, Precision::kDouble, ItemSeparator::kAdjacent);
  console.printNumber(stop.valueOrStop(line.difference), Precision::kDouble,
                      ItemSeparator::kLineEnd);
}

// For each number value of the chart, the name of the first account that
// has it, found in one pass: every account's line shows it, at the latest
// its own.
class FirstNames {
 public:
  explicit FirstNames(const Books& books) {
    for (const ChartAccount& account : books.chart) {
      firsts_.emplace(accountNumberValue(account.accountNumber), &account.accountName);
    }
  }
  const std::string& of(const ChartAccount& account) const {
    return *firsts_.at(accountNumberValue(account.accountNumber));
  }

 private:
  // emplace keeps the first name given for a value.
  std::unordered_map<double, const std::string*> firsts_;
};

}  // namespace

AccountsSummary computeSummary(const Books& books, const JournalSelection& selection) {
  AccountsSummary summary;
  AccountTotals totals;
  if (!summary.stop.attempt([&] { totals = computeAccountTotals(books, selection); })) {
    return summary;
  }
  const FirstNames firstNames(books);
  for (const ChartAccount& account : books.chart) {
    // An account number with no place in the totals has nothing counted to
    // show: its line is left out, as it is from the income statement and
    // the balance sheet.
    const std::optional<int> index = accountIndex(account.accountNumber);
    if (!index) continue;
    SummaryLine& line = summary.lines.emplace_back();
    line.index = *index;
    line.accountName = firstNames.of(account);
    line.debit = totals.debitTotal[*index];
    line.credit = totals.creditTotal[*index];
    if (!summary.stop.attempt([&] { line.difference = holdToRange(line.debit - line.credit); })) {
      return summary;
    }
  }
  return summary;
}

void renderSummary(Console& console, const AccountsSummary& summary, const ReportHeading& heading,
                   bool printing) {
  toScreenAndPaper(printing, [&](Channel channel) { writeHeading(console, channel, heading); });
  for (const SummaryLine& line : summary.lines) {
    toScreenAndPaper(
        printing, [&](Channel channel) { writeAccountLine(console, channel, line, summary.stop); });
  }
  summary.stop.stopIfStopped();
}

CycleStep showAccountsSummary(Ledger& ledger) {
  Console& console = ledger.console;
  const bool printing = printsUnlessNo(console.askText("DO YOU WANT A HARD COPY (Y OR N)", true));
  console.clearScreen();
  renderSummary(console, computeSummary(ledger.books),
                {ledger.books.companyName, ledger.currentDate}, printing);
  console.askInteger("PRESS ENTER TO RETURN", false);
  console.clearScreen();
  if (printing) showFormFeedLine(console);
  return CycleStep::kShowMenu;
}

}  // namespace brambledge
