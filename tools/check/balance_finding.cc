/*
 * Compares total assets with liabilities plus capital over the transactions the reports can read.
 * When the two differ as shown, it computes the sheet again for each transaction alone to find
 * those that unbalance it, and explains them by looking up both their accounts in the chart.
 * Figures are compared as two-decimal text, not as doubles, so a difference too small to show is
 * no finding.
 */
#include "balance_finding.h"

#include <cmath>
#include <string>
#include <vector>

#include "amount_value.h"
#include "common/output_text.h"
#include "reports/balance_sheet.h"
#include "reports/income_statement.h"
#include "services/field_mask.h"
#include "shell/account_numbers.h"
#include "shell/account_type.h"

namespace brambledge {

namespace {

// A figure as a report's two-decimal mask shows it, without the blanks in
// front: the cents the user sees.
std::string shownFigure(double value) {
  std::string text;
  appendNumericField(text, value, Precision::kDouble, 20, 2, true);
  return text.substr(text.find_first_not_of(' '));
}

// Total assets against liabilities plus capital over the selected
// transactions; none when a value beyond the number range stops the sheet.
struct SheetFigures {
  double totalAssets = 0;
  double liabilitiesPlusCapital = 0;
  double difference() const { return totalAssets - liabilitiesPlusCapital; }
};

// The selection reaches the balance sheet only through the income statement, which therefore has
// to be computed first.
std::optional<SheetFigures> sheetFigures(const Books& books, const JournalSelection& selection) {
  const IncomeStatement income = computeIncomeStatement(books, selection);
  const BalanceSheet sheet = computeBalanceSheet(books, income);
  if (sheet.stop.stopped() || !sheet.totalAssets || !sheet.liabilitiesPlusCapital) {
    return std::nullopt;
  }
  return SheetFigures{*sheet.totalAssets, *sheet.liabilitiesPlusCapital};
}

// Why the sheet does not count an account side once, by the rules its
// sections list accounts by; empty when it does.
std::string oddSide(const Books& books, std::string_view accountText) {
  const std::string account = "account " + fieldText(accountText);
  const std::optional<int> index = accountIndex(accountText);
  if (!index) return account + ", outside the totals";
  int inChart = 0;
  int listed = 0;
  for (const ChartAccount& chartAccount : books.chart) {
    // Matching goes by index instead of text, so two spellings that give the same index are one
    // account.
    if (accountIndex(chartAccount.accountNumber) != index) continue;
    ++inChart;
    if (accountTypeOf(chartAccount.accountType)) ++listed;
  }
  if (inChart == 0) return account + ", not in the chart";
  // Only chart entries with a listed type count, so a number that stands twice but has a listed
  // type just once is not odd.
  if (listed == 0) return account + ", of no type the statements list";
  if (listed > 1)
    return account + ", which stands " + std::to_string(listed) + " times in the chart";
  return "";
}

// "transaction 3 (100.00 to account 9, not in the chart)".
std::string transactionPart(const Books& books, std::size_t index, double amount) {
  const JournalTransaction& transaction = books.journal[index];
  std::string sides;
  for (const std::string_view side : {transaction.debitAccount, transaction.creditAccount}) {
    const std::string odd = oddSide(books, side);
    if (odd.empty()) continue;
    if (!sides.empty()) sides += "; ";
    sides += shownFigure(amount) + " to " + odd;
  }
  return "transaction " + std::to_string(index + 1) + " (" + sides + ")";
}

// Turns indexes from 0 into numbers from 1: 0, 2 and 4 give "1, 3 and 5".
std::string transactionList(const std::vector<std::size_t>& indexes) {
  std::string list;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    if (i > 0) list += i + 1 == indexes.size() ? " and " : ", ";
    list += std::to_string(indexes[i] + 1);
  }
  return list;
}

}  // namespace

std::optional<Finding> balanceFinding(const StoredLedger& ledger) {
  // The transactions the reports can read; the others stop every report.
  std::vector<std::size_t> readable;
  std::vector<std::size_t> stopping;
  for (std::size_t i = 0; i < ledger.journal.size(); ++i) {
    (amountValue(ledger, i) ? readable : stopping).push_back(i);
  }
  // Opens each finding below and may end in a comma, so the text reads on: "the balance sheet,
  // leaving out transaction 3, which stops the reports, is 5.00 out of balance".
  const std::string sheet =
      stopping.empty()
          ? "the balance sheet"
          : "the balance sheet, leaving out transaction" +
                std::string(stopping.size() == 1 ? " " : "s ") + transactionList(stopping) +
                (stopping.size() == 1 ? ", which stops" : ", which stop") + " the reports,";

  const std::optional<SheetFigures> whole = sheetFigures(ledger, JournalSelection(readable));
  if (!whole) {
    return Finding{"files", sheet + " cannot be computed: a total is beyond the number range"};
  }
  if (shownFigure(whole->totalAssets) == shownFigure(whole->liabilitiesPlusCapital)) {
    return std::nullopt;
  }

  std::string parts;
  for (const std::size_t index : readable) {
    const std::size_t one[] = {index};
    const std::optional<SheetFigures> own = sheetFigures(ledger, JournalSelection(one));
    // Dropping the sign keeps a tiny negative difference from showing a minus before its zeros and
    // so passing for a real one.
    if (!own || shownFigure(std::fabs(own->difference())) == shownFigure(0)) continue;
    if (!parts.empty()) parts += ", ";
    // Each index in readable has an amount, as the split above made sure, so the optional can be
    // dereferenced.
    parts += transactionPart(ledger, index, *amountValue(ledger, index));
  }
  // Reached when each transaction alone shows no difference or yields no sheet, as when amounts
  // below a cent only add up to a visible one together.
  if (parts.empty()) parts = "no one transaction makes it up";
  return Finding{"files", sheet + " is " + shownFigure(std::fabs(whole->difference())) +
                              " out of balance (total assets " + shownFigure(whole->totalAssets) +
                              ", liabilities plus capital " +
                              shownFigure(whole->liabilitiesPlusCapital) + "): " + parts};
}

}  // namespace brambledge
