// The accounts summary (trial balance): every chart account with the totals
// debited and credited to it and their difference, computed from the books
// and then shown on the screen and, on request, on paper.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/account_totals.h"
#include "reports/report_lines.h"
#include "reports/report_stop.h"
#include "services/console.h"
#include "shell/books.h"

namespace brambledge {

struct SummaryLine {
  int index = 0;            // the account number's index in the totals
  std::string accountName;  // of the first chart account with the same number value
  double debit = 0;
  double credit = 0;
  std::optional<double> difference;  // debit minus credit
};

struct AccountsSummary {
  std::vector<SummaryLine> lines;  // in chart order
  // A value beyond the number range: the values from it on are left out.
  ReportStop stop;
};

// One line per chart account whose number has an index in the totals; two
// accounts with the same number value both get a line, with the same totals
// and the first one's name. The totals are those of the selected
// transactions.
AccountsSummary computeSummary(const Books& books, const JournalSelection& selection = {});

// The heading (on paper with the date) and the account lines, on paper too
// when printing. Stops the program where the first value left out would be
// shown.
void renderSummary(Console& console, const AccountsSummary& summary, const ReportHeading& heading,
                   bool printing);

}  // namespace brambledge
