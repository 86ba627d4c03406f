/*
 * Computes a ledger's reports and checks the opened ledger's figures against those the closed one
 * calls for. closingFigures produces the figures of one ledger; closingDifferences takes two such
 * results and collects a line for each mismatch in a Differences object. It reads the optional
 * totals without testing them, so both results should come from closingFigures, which throws when
 * a report stopped early.
 */
#include "closing_proof.h"

#include <algorithm>
#include <cmath>

#include "common/command_error.h"
#include "common/exported_books.h"
#include "common/output_text.h"
#include "opening_amounts.h"
#include "services/decimal_digits.h"
#include "services/fatal.h"

namespace brambledge {

namespace {

std::string stopMessage(const ReportStop& stop) {
  // The error number is reached through the ProgramStop that stopIfStopped throws, so it is thrown
  // and caught here just to get its text.
  try {
    stop.stopIfStopped();
  } catch (const ProgramStop& fatal) {
    return std::string(errorMessage(fatal.errorNumber()));
  }
  return "";
}

class Differences {
 public:
  void compare(const std::string& what, double expected, double found) {
    if (sameToTheCent(expected, found)) return;
    lines_.push_back(what + " is " + figureText(found) + " where " + figureText(expected) +
                     " was due");
  }
  // Moves the lines out, so it can be called only on an object that is being given up.
  std::vector<std::string> lines() && { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace

double foldedBalance(const ClosingFigures& closed, const RetainedEarnings& retained) {
  return retained.folded ? closed.income.totals.balance[retained.folded->index] : 0;
}

ClosingFigures closingFigures(const Books& books, const std::string& ledgerName) {
  ClosingFigures figures{computeIncomeStatement(books), {}};
  // The sheet is computed from the income statement, which therefore has to be in place first.
  figures.sheet = computeBalanceSheet(books, figures.income);
  for (const ReportStop* stop : {&figures.income.stop, &figures.sheet.stop}) {
    if (stop->stopped()) {
      throw refusal("the reports of " + quotedName(ledgerName) + " stop with \"" +
                    stopMessage(*stop) + "\": a value is beyond the number range");
    }
  }
  return figures;
}

std::string figureText(double value) {
  const DecimalDigits digits = shortestDoubleDigits(value);
  // The power of ten of the last digit: 37008.43 has 7 digits with the point after 5, which gives
  // -2. For 1500 it is positive, and the minimum below still writes two decimals.
  const int lastPower = digits.pointPosition - static_cast<int>(digits.digits.size());
  return (value < 0 ? "-" : "") + digits.digitRun(std::max(digits.pointPosition - 1, 0), 0) + "." +
         digits.digitRun(-1, std::min(-2, lastPower));
}

std::vector<std::string> closingDifferences(const Books& books, const ClosingFigures& closed,
                                            const ClosingFigures& opened,
                                            const RetainedEarnings& retained) {
  Differences differences;
  differences.compare("total assets", *closed.sheet.totalAssets, *opened.sheet.totalAssets);
  differences.compare("total liabilities", *closed.sheet.totalLiabilities,
                      *opened.sheet.totalLiabilities);
  differences.compare("liabilities plus capital", *closed.sheet.liabilitiesPlusCapital,
                      *opened.sheet.liabilitiesPlusCapital);
  // Opening transactions post only between balance sheet accounts, so the new year has to start
  // without income.
  differences.compare("net income", 0, *opened.income.netIncome);

  const double netIncome = *closed.income.netIncome;
  for (const ChartAccount& account : books.chart) {
    const std::optional<int> index = accountIndex(account.accountNumber);
    if (!index) continue;
    const AccountGroup group = groupOfType(account.accountType);
    const double balance = closed.income.totals.balance[*index];
    const std::string what = "the balance of " + accountLabel(account);
    const double found = opened.income.totals.balance[*index];
    // The order of the cases matters: the folded and retained accounts are capital accounts too,
    // and the last case would expect their old balances unchanged.
    if (group == AccountGroup::kRevenue || group == AccountGroup::kExpenses) {
      differences.compare(what, 0, found);
    } else if (retained.folded && *index == retained.folded->index) {
      differences.compare(what, 0, found);
    } else if (*index == retained.index) {
      // Credit balances are negative, so income is subtracted: -5000 with a net income of 1200 and
      // folded drawings of 300 is due at -5900.
      differences.compare(what, balance - netIncome + foldedBalance(closed, retained), found);
    } else if (onBalanceSheet(group)) {
      differences.compare(what, balance, found);
    }
  }
  return std::move(differences).lines();
}

}  // namespace brambledge
