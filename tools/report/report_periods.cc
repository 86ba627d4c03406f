/*
 * Cuts a span of dates into calendar months, quarters or years, each with a label for its column.
 * periodsBetween steps through whole calendar blocks and trims the first and last to the span, so
 * the periods neither overlap nor leave gaps.
 */
#include "report_periods.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace brambledge {

namespace {

int monthsIn(PeriodKind kind) {
  switch (kind) {
    case PeriodKind::kMonth:
      return 1;
    case PeriodKind::kQuarter:
      return 3;
    case PeriodKind::kYear:
    case PeriodKind::kWhole:
      break;
  }
  return 12;
}

CalendarDate lastDayOf(int year, int month) {
  // The calendar library supplies the length of the month, leap years included: February 1984 ends
  // on the 29th.
  const std::chrono::year_month_day_last last{
      std::chrono::year{year}, std::chrono::month_day_last{std::chrono::month(month)}};
  return {year, month, static_cast<int>(static_cast<unsigned>(last.day()))};
}

std::string labelOf(int year, int month, PeriodKind kind) {
  char text[32];
  if (kind == PeriodKind::kMonth) {
    std::snprintf(text, sizeof text, "%04d-%02d", year, month);
  } else if (kind == PeriodKind::kQuarter) {
    std::snprintf(text, sizeof text, "%04d-Q%d", year, (month - 1) / 3 + 1);
  } else {
    std::snprintf(text, sizeof text, "%04d", year);
  }
  return text;
}

}  // namespace

std::vector<Period> periodsBetween(const CalendarDate& from, const CalendarDate& to,
                                   PeriodKind kind) {
  if (kind == PeriodKind::kWhole) return {{from, to, isoDate(to)}};
  const int months = monthsIn(kind);
  std::vector<Period> periods;
  int year = from.year;
  // Integer division goes back to the block's first month: for quarters, May gives (5 - 1) / 3 * 3
  // + 1 = 4.
  int month = (from.month - 1) / months * months + 1;
  while (CalendarDate{year, month, 1} <= to) {
    const int lastMonth = month + months - 1;
    // By quarter, 1983-02-10 to 1983-05-05 gives 1983-Q1 from 02-10 to 03-31 and 1983-Q2 from
    // 04-01 to 05-05.
    Period period{std::max(from, CalendarDate{year, month, 1}),
                  std::min(to, lastDayOf(year, lastMonth)), labelOf(year, month, kind)};
    periods.push_back(std::move(period));
    month = lastMonth + 1;
    // Block lengths divide 12, so a block never crosses a year's end.
    if (month > 12) {
      month = 1;
      ++year;
    }
  }
  return periods;
}

}  // namespace brambledge
