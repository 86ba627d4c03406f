#include "reports/balance_sheet.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "services/numbers.h"
#include "services/output_lines.h"
#include "shell/account_type.h"

namespace brambledge {

namespace {

constexpr int kAmountColumn = 34;
constexpr int kTotalLabelColumn = 12;
constexpr int kSectionHeadingColumn = 8;
constexpr std::string_view kAmountMask = "######.##";
constexpr std::string_view kSectionRule = "------------";

// The title stands further right on paper, and the paper's rule is one
// hyphen longer.
void writeHeading(Console& console, Channel channel, const ReportHeading& heading) {
  const bool paper = channel == Channel::kPrinter;
  const int titleColumn = paper ? 25 : 10;
  showLineAt(console, channel, titleColumn, heading.companyName);
  showLineAt(console, channel, titleColumn, "BALANCE SHEET");
  showLine(console, channel, heading.date);
  showLine(console, channel, std::string(paper ? 58 : 57, '-'));
  showLineAt(console, channel, kSectionHeadingColumn, "ASSETS");
  showLine(console, channel, " ");
}

double asIs(double balance) { return balance; }
// Credit balances shown and counted positive.
double negated(double balance) { return -balance; }

// Lists the chart accounts of one type, each with its balance as `shown`
// makes it, and sums `counted` over them; no sum once the stop is met.
template <typename Shown, typename Counted>
std::optional<double> listSection(const Books& books, const AccountTotals& totals, AccountType type,
                                  Shown shown, Counted counted, std::vector<StatementLine>& lines,
                                  ReportStop& stop) {
  if (stop.stopped()) return std::nullopt;
  double sectionTotal = 0;
  for (const ChartAccount& account : books.chart) {
    if (accountTypeOf(account.accountType) != type) continue;
    const std::optional<int> index = accountIndex(account.accountNumber);
    if (!index) continue;
    const double balance = totals.balance[*index];
    lines.push_back({*index, account.accountName, shown(balance)});
    if (!stop.attempt([&] { sectionTotal = holdToRange(sectionTotal + counted(balance)); })) {
      return std::nullopt;
    }
  }
  return sectionTotal;
}

void writeSection(Console& console, bool printing, const std::vector<StatementLine>& lines) {
  for (const StatementLine& line : lines) {
    toScreenAndPaper(printing, [&](Channel channel) {
      console.beginStatement(channel);
      console.printText(line.accountName, ItemSeparator::kAdjacent);
      console.tabTo(kAmountColumn);
      printAmounts(console, kAmountMask, {line.amount});
    });
  }
}

void writeSectionTotal(Console& console, Channel channel, std::string_view label,
                       std::initializer_list<double> amounts, std::string_view mask) {
  showLineAt(console, channel, kAmountColumn, kSectionRule);
  printLabelledAmounts(console, channel, kTotalLabelColumn, label, kAmountColumn, mask, amounts);
  showLine(console, channel, " ");
}

}  // namespace

BalanceSheet computeBalanceSheet(const Books& books, const IncomeStatement& income) {
  BalanceSheet sheet;
  sheet.stop = income.stop;
  const AccountTotals& totals = income.totals;
  sheet.totalAssets =
      listSection(books, totals, AccountType::kAsset, asIs, asIs, sheet.assets, sheet.stop);
  // The liability balances with their own sign, negative for credit
  // balances. Kept in double precision: a single-precision copy loses its
  // cents once the liabilities reach 2^17 and would put balanced books a
  // cent out.
  sheet.totalLiabilities = listSection(books, totals, AccountType::kLiability, negated, asIs,
                                       sheet.liabilities, sheet.stop);
  const std::optional<double> capitalAccounts = listSection(
      books, totals, AccountType::kCapital, negated, negated, sheet.capital, sheet.stop);
  if (!capitalAccounts) return sheet;
  // The net income goes into capital as the two totals, expenses first.
  sheet.stop.attempt([&] {
    sheet.totalCapital =
        holdToRange(holdToRange(*capitalAccounts - *income.totalExpenses) + *income.totalRevenues);
  });
  sheet.netIncome = income.netIncome;
  sheet.stop.attempt([&] {
    sheet.liabilitiesPlusCapital = holdToRange(*sheet.totalCapital - *sheet.totalLiabilities);
  });
  return sheet;
}

void renderBalanceSheet(Console& console, const BalanceSheet& sheet, const ReportHeading& heading,
                        bool printing) {
  const ReportStop& stop = sheet.stop;
  toScreenAndPaper(printing, [&](Channel channel) { writeHeading(console, channel, heading); });

  writeSection(console, printing, sheet.assets);
  const double totalAssets = stop.valueOrStop(sheet.totalAssets);
  toScreenAndPaper(printing, [&](Channel channel) {
    // The total twice: under the amounts, and in the right-hand column that
    // liabilities plus capital is set beside.
    writeSectionTotal(console, channel, "TOTAL ASSETS", {totalAssets, totalAssets},
                      "######.##     ");
    showLineAt(console, channel, kSectionHeadingColumn,
               channel == Channel::kPrinter ? "LIABILITIES" : "LIABILITIES AND CAPITAL");
    showLine(console, channel, " ");
  });

  writeSection(console, printing, sheet.liabilities);
  const double totalLiabilities = stop.valueOrStop(sheet.totalLiabilities);
  toScreenAndPaper(printing, [&](Channel channel) {
    writeSectionTotal(console, channel, "TOTAL LIABILITIES", {negated(totalLiabilities)},
                      kAmountMask);
    showLineAt(console, channel, kSectionHeadingColumn, "CAPITAL");
    showLine(console, channel, " ");
  });

  writeSection(console, printing, sheet.capital);
  const double totalCapital = stop.valueOrStop(sheet.totalCapital);
  toScreenAndPaper(printing, [&](Channel channel) {
    console.beginStatement(channel);
    console.printText("NET INCOME TO RETAINED EARNINGS  ", ItemSeparator::kAdjacent);
    console.printNumber(stop.valueOrStop(sheet.netIncome), Precision::kDouble,
                        ItemSeparator::kLineEnd);
    writeSectionTotal(console, channel, "TOTAL CAPITAL", {totalCapital}, kAmountMask);
    beginLabelledLine(console, channel, 1, "LIABILITIES PLUS CAPITAL", 47);
    printAmounts(console, "#######.##", {stop.valueOrStop(sheet.liabilitiesPlusCapital)});
  });
  if (printing) showFormFeedLine(console);
}

}  // namespace brambledge
