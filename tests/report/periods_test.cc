// Periods cut to the dates asked for: each column is the report of its own
// dates, and a balance counts everything up to a column's date.
#include <gtest/gtest.h>

#include "report/report_runs.h"

namespace brambledge::testing {
namespace {

// The one column of a report without periods, by row.
std::map<std::string, Cents> column(const std::vector<std::string>& arguments, std::size_t at) {
  std::map<std::string, Cents> cells;
  for (const auto& [row, values] : reportCells(arguments).rows) cells[row] = values.at(at);
  return cells;
}

TEST(ReportPeriods, EachColumnIsTheReportOfItsOwnDates) {
  LedgerFolder folder;
  writeSample(folder);
  const std::string demo = folder.base("DEMO");
  const std::vector<std::string> monthly = {"income",   "--monthly", "--from", "1983-01-15", "--to",
                                            "02/14/83", "--format",  "csv",    demo};
  EXPECT_EQ(reportCells(monthly).columns,
            (std::vector<std::string>{"1983-01", "1983-02", "TOTAL"}));
  const struct {
    std::size_t column;
    const char *from, *to;
  } spans[] = {{0, "1983-01-15", "1983-01-31"},
               {1, "1983-02-01", "1983-02-14"},
               {2, "1983-01-15", "1983-02-14"}};
  for (const auto& span : spans) {
    SCOPED_TRACE(span.from);
    EXPECT_EQ(column(monthly, span.column),
              column({"income", "--from", span.from, "--to", span.to, "--format", "csv", demo}, 0));
  }

  // The balance at the end of February counts January too, whatever
  // --from says.
  const std::vector<std::string> balances = {"balance",  "--monthly", "--from", "1983-02-01",
                                             "--format", "csv",       demo};
  EXPECT_EQ(reportCells(balances).columns, (std::vector<std::string>{"1983-02", "1983-03"}));
  EXPECT_EQ(column(balances, 0),
            column({"balance", "--to", "1983-02-28", "--format", "csv", demo}, 0));
  EXPECT_EQ(column(balances, 1), column({"balance", "--format", "csv", demo}, 0));
}

}  // namespace
}  // namespace brambledge::testing
