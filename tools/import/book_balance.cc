/*
 * Adds transactions to a copy of the books, and totals an account up to a day by running the
 * reports' totals over a journal cut to that day.
 */
#include "book_balance.h"

#include <cmath>
#include <cstdio>

#include "reports/account_totals.h"

namespace brambledge {

Books booksWith(const Books& books, const std::vector<JournalTransaction>& added) {
  Books all = books;
  // One value for each old transaction: a leftover one would fall to an added transaction.
  all.amountValues.resize(all.journal.size());
  all.journal.insert(all.journal.end(), added.begin(), added.end());
  return all;
}

double balanceUpTo(const Books& books, int index, const CalendarDate& day) {
  Books dated;
  dated.chart = books.chart;
  for (std::size_t i = 0; i < books.journal.size(); ++i) {
    const auto date = readLedgerDate(books.journal[i].date);
    if (!date || *date > day) continue;
    dated.journal.push_back(books.journal[i]);
    dated.amountValues.push_back(amountOf(books, i));
  }
  AccountTotals totals = computeAccountTotals(dated);
  return settleBalance(totals, index);
}

std::string centsText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace brambledge
