#include <optional>
#include <string>
#include <string_view>

#include "reports/account_totals.h"
#include "reports/report_lines.h"
#include "reports/report_steps.h"
#include "reports/reports.h"
#include "services/hard_copy.h"
#include "services/numbers.h"
#include "services/output_lines.h"
#include "shell/account_table.h"

namespace brambledge {

namespace {

constexpr std::string_view kTitle = "ACCOUNTS SUMMARY";
constexpr std::string_view kColumnHeadings =
    "ACCT       NAME                     DEBIT       CREDIT  DEBIT - CREDIT";
constexpr int kTitleColumn = 17;

bool summaryPrints(const Ledger& ledger) { return printsUnlessNo(ledger.hardCopyAnswer); }

void writeHeading(Ledger& ledger, Channel channel) {
  Console& console = ledger.console;
  showLineAt(console, channel, kTitleColumn, ledger.files.fieldValue(ledger.company.companyName));
  showLineAt(console, channel, kTitleColumn, kTitle);
  // Only the paper carries the date.
  if (channel == Channel::kPrinter) showLine(console, channel, ledger.currentDate);
  showLine(console, channel, " ");
  showLine(console, channel, kColumnHeadings);
}

// The account number, its name, its debit total, credit total and their
// difference.
void writeAccountLine(Console& console, Channel channel, int index, std::string_view name,
                      const AccountTotals& totals) {
  console.beginStatement(channel);
  console.useMask(channel, "##         ");
  console.printNumber(index, Precision::kSingle, ItemSeparator::kAdjacent);
  console.beginStatement(channel);
  console.printText(name, ItemSeparator::kAdjacent);
  const double debit = totals.debitTotal[index];
  const double credit = totals.creditTotal[index];
  printAmounts(console, channel, "#######.##   ", {debit, credit, checkRange(debit - credit)});
}

}  // namespace

CycleStep showAccountsSummary(Ledger& ledger) {
  Console& console = ledger.console;
  ledger.hardCopyAnswer = console.askText("DO YOU WANT A HARD COPY (Y OR N)", true);
  console.clearScreen();
  writeHeading(ledger, Channel::kScreen);
  if (summaryPrints(ledger)) writeHeading(ledger, Channel::kPrinter);
  return accumulateTotals(ledger);
}

CycleStep listAccountsSummary(Ledger& ledger) {
  Console& console = ledger.console;
  RecordFiles& files = ledger.files;
  const bool printing = summaryPrints(ledger);
  for (int sequence = 1; sequence <= kMaxAccounts; ++sequence) {
    files.readRecord(kChartFile, sequence);
    if (files.atEndOfFile(kChartFile)) break;
    // An account number with no place in the totals has nothing counted to
    // show: its line is left out, as it is from the income statement and
    // the balance sheet.
    const std::optional<int> index = accountIndex(files.fieldValue(ledger.account.accountNumber));
    if (!index) continue;
    // The tables hold the chart at the same places, so some place up to
    // this record's own has its number; place 0 holds the empty name.
    const std::optional<int> place =
        findAccountSequence(ledger.accountTable, files.fieldValue(ledger.account.accountNumber));
    const std::string& name = ledger.accountTable.accountNames[place.value_or(0)];
    toScreenAndPaper(printing, [&](Channel channel) {
      writeAccountLine(console, channel, *index, name, ledger.totals);
    });
  }
  console.askInteger("PRESS ENTER TO RETURN", false);
  console.clearScreen();
  if (printing) showFormFeedLine(console);
  return CycleStep::kShowMenu;
}

}  // namespace brambledge
