// The account activity report: for every chart account in sequence order,
// the journal transactions that debit or credit it and the account's total
// with the side it stands on, computed from the books and then shown on the
// screen and, on request, on paper.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "reports/report_stop.h"
#include "services/console.h"
#include "shell/books.h"

namespace brambledge {

enum class ActivitySide { kDebit, kCredit };

struct ActivityLine {
  int transaction = 0;  // its number: the books' journal from 1
  ActivitySide side = ActivitySide::kDebit;
  std::optional<double> amount;  // the amount text's value, shown and added
};

struct AccountActivity {
  std::vector<ActivityLine> lines;
  std::optional<double> total;  // the difference of the two sums, without its sign
  std::string_view sideLabel;   // "NO ENTRY", "ZERO", "DEBIT" or "CREDIT"
};

struct ActivityReport {
  // One for each chart account, at the same place as in the books' chart.
  std::vector<AccountActivity> accounts;
  // A value beyond the number range: the values from it on are left out.
  ReportStop stop;
};

// An account's transactions are those whose debit or credit account number
// rounds to the same whole number as its own; one on both sides of it is
// listed once, as a debit.
ActivityReport computeAccountActivity(const Books& books);

// The title, then each account's headings, transaction lines and total line;
// on paper too when printing, the transaction lines further right. The
// books give the texts shown. Stops the program where the first value left
// out would be shown.
void renderAccountActivity(Console& console, const Books& books, const ActivityReport& report,
                           bool printing);

}  // namespace brambledge
