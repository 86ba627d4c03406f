/*
 * Picks one closing balance out of a statement's rows, sets a list of such balances against the
 * books, and words each outcome as a line. The functions share no state: the result of each is the
 * input of the next, and rows refused or left out never reach the comparison.
 */
#include "reconciliation.h"

#include <cmath>

#include "book_balance.h"
#include "common/output_text.h"
#include "shell/account_numbers.h"

namespace brambledge {

std::optional<ClosingBalance> closingBalanceOf(const std::vector<SourceRow>& rows,
                                               const std::string& file,
                                               const std::string& account) {
  std::vector<const SourceRow*> dated;
  for (const SourceRow& row : rows) {
    if (row.balance && row.leftOut.empty() && row.refusal.empty()) dated.push_back(&row);
  }
  if (dated.empty()) return std::nullopt;
  // Only the first and last dates tell the order; when they are equal the list is taken as oldest
  // first. With rows of 9, 9 and 5 January the first of the 9th stays; with 5, 9 and 9 the second
  // replaces it.
  const bool newestFirst = dated.front()->date > dated.back()->date;
  const SourceRow* latest = nullptr;
  for (const SourceRow* row : dated) {
    if (latest == nullptr || row->date > latest->date ||
        (row->date == latest->date && !newestFirst)) {
      latest = row;
    }
  }
  return ClosingBalance{file, account, latest->date, *latest->balance};
}

std::vector<Reconciliation> reconcile(const std::vector<ClosingBalance>& closings,
                                      const Books& after) {
  std::vector<Reconciliation> reconciled;
  for (const ClosingBalance& closing : closings) {
    Reconciliation reconciliation{closing};
    if (const auto index = accountIndex(closing.account)) {
      reconciliation.books = balanceUpTo(after, *index, closing.date);
    }
    reconciliation.agrees = sameToTheCent(reconciliation.books, closing.balance);
    reconciled.push_back(reconciliation);
  }
  return reconciled;
}

std::string reconciliationLine(const Reconciliation& reconciliation) {
  const ClosingBalance& closing = reconciliation.closing;
  const std::string statement = oneLineText(closing.file) + " closes on " + isoDate(closing.date) +
                                " at " + centsText(closing.balance);
  if (reconciliation.agrees) {
    return "Reconciled: " + statement + ", the books' balance of account " + closing.account + ".";
  }
  // The difference is statement minus books: 100.00 against 95.50 gives 4.50.
  return "Not reconciled: " + statement + ", and the books' balance of account " + closing.account +
         " is " + centsText(reconciliation.books) + ": a difference of " +
         centsText(closing.balance - reconciliation.books) + ".";
}

}  // namespace brambledge
