#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "reports/account_totals.h"
#include "reports/report_lines.h"
#include "reports/report_steps.h"
#include "services/numbers.h"
#include "services/output_lines.h"

namespace brambledge {

namespace {

constexpr int kAmountColumn = 34;
constexpr int kTotalLabelColumn = 12;
constexpr int kSectionHeadingColumn = 8;
constexpr std::string_view kAmountMask = "######.##";
constexpr std::string_view kSectionRule = "------------";

// The title stands further right on paper, and the paper's rule is one
// hyphen longer.
void writeHeading(Ledger& ledger, Channel channel) {
  Console& console = ledger.console;
  const bool paper = channel == Channel::kPrinter;
  const int titleColumn = paper ? 25 : 10;
  showLineAt(console, channel, titleColumn, ledger.files.fieldValue(ledger.company.companyName));
  showLineAt(console, channel, titleColumn, "BALANCE SHEET");
  showLine(console, channel, ledger.currentDate);
  showLine(console, channel, std::string(paper ? 58 : 57, '-'));
  showLineAt(console, channel, kSectionHeadingColumn, "ASSETS");
  showLine(console, channel, " ");
}

// Lists the chart accounts of one type, each with its balance as `shown`
// makes it, and returns the sum of `counted` over them.
template <typename Shown, typename Counted>
double listSection(Ledger& ledger, bool printing, std::string_view type, Shown shown,
                   Counted counted) {
  RecordFiles& files = ledger.files;
  double sectionTotal = 0;
  for (int sequence = 1; sequence <= kMaxAccounts; ++sequence) {
    files.readRecord(kChartFile, sequence);
    if (files.atEndOfFile(kChartFile)) break;
    if (files.fieldValue(ledger.account.accountType) != type) continue;
    // An account number with no place in the totals has no balance.
    const std::optional<int> index = accountIndex(files.fieldValue(ledger.account.accountNumber));
    if (!index) continue;
    const double balance = ledger.totals.balance[*index];
    const std::string name = files.fieldValue(ledger.account.accountName);
    toScreenAndPaper(printing, [&](Channel channel) {
      ledger.console.beginStatement(channel);
      ledger.console.printText(name, ItemSeparator::kAdjacent);
      ledger.console.tabTo(kAmountColumn);
      printAmounts(ledger.console, channel, kAmountMask, {shown(balance)});
    });
    sectionTotal = checkRange(sectionTotal + counted(balance));
  }
  return sectionTotal;
}

double asIs(double balance) { return balance; }
// Credit balances shown and counted positive.
double negated(double balance) { return -balance; }

void writeSectionTotal(Console& console, Channel channel, std::string_view label,
                       std::initializer_list<double> amounts, std::string_view mask) {
  showLineAt(console, channel, kAmountColumn, kSectionRule);
  printLabelledAmounts(console, channel, kTotalLabelColumn, label, kAmountColumn, mask, amounts);
  showLine(console, channel, " ");
}

}  // namespace

CycleStep showBalanceSheet(Ledger& ledger) {
  Console& console = ledger.console;
  const IncomeStatementTotals& income = ledger.income;
  const bool printing = statementPrints(ledger);
  console.clearScreen();
  toScreenAndPaper(printing, [&](Channel channel) { writeHeading(ledger, channel); });

  const double totalAssets = listSection(ledger, printing, "A", asIs, asIs);
  toScreenAndPaper(printing, [&](Channel channel) {
    // The total twice: under the amounts, and in the right-hand column that
    // liabilities plus capital is set beside.
    writeSectionTotal(console, channel, "TOTAL ASSETS", {totalAssets, totalAssets},
                      "######.##     ");
    showLineAt(console, channel, kSectionHeadingColumn,
               channel == Channel::kPrinter ? "LIABILITIES" : "LIABILITIES AND CAPITAL");
    showLine(console, channel, " ");
  });

  // The liability balances with their own sign, negative for credit
  // balances. Kept in double precision: a single-precision copy loses its
  // cents once the liabilities reach 2^17 and would put balanced books a
  // cent out.
  const double totalLiabilities = listSection(ledger, printing, "L", negated, asIs);
  toScreenAndPaper(printing, [&](Channel channel) {
    writeSectionTotal(console, channel, "TOTAL LIABILITIES", {negated(totalLiabilities)},
                      kAmountMask);
    showLineAt(console, channel, kSectionHeadingColumn, "CAPITAL");
    showLine(console, channel, " ");
  });

  // The net income goes into capital as the two totals, expenses first.
  const double capitalAccounts = listSection(ledger, printing, "C", negated, negated);
  const double totalCapital =
      checkRange(checkRange(capitalAccounts - income.totalExpenses) + income.totalRevenues);
  const double netIncome = checkRange(income.totalRevenues - income.totalExpenses);
  const double liabilitiesPlusCapital = checkRange(totalCapital - totalLiabilities);
  toScreenAndPaper(printing, [&](Channel channel) {
    console.beginStatement(channel);
    console.printText("NET INCOME TO RETAINED EARNINGS  ", ItemSeparator::kAdjacent);
    console.printNumber(netIncome, Precision::kDouble, ItemSeparator::kLineEnd);
    writeSectionTotal(console, channel, "TOTAL CAPITAL", {totalCapital}, kAmountMask);
    printLabelledAmounts(console, channel, 1, "LIABILITIES PLUS CAPITAL", 47, "#######.##",
                         {liabilitiesPlusCapital});
  });
  if (printing) showFormFeedLine(console);

  console.askText("PRESS ENTER TO CONTINUE", false);
  console.clearScreen();
  return CycleStep::kShowMenu;
}

}  // namespace brambledge
