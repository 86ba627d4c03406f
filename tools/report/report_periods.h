// The columns of a report: the periods between two dates, each labelled.
#pragma once

#include <string>
#include <vector>

#include "common/ledger_date.h"
#include "report_options.h"

namespace brambledge {

struct Period {
  CalendarDate first, last;  // inclusive
  std::string label;         // "1983-01", "1983-Q1", "1983"
};

// The months, quarters or years from the one holding `from` to the one
// holding `to`, in order, each cut to the dates from `from` to `to`; for
// kWhole one period of all of them, labelled by its last date.
std::vector<Period> periodsBetween(const CalendarDate& from, const CalendarDate& to,
                                   PeriodKind kind);

}  // namespace brambledge
