// brambledge-report, brambledge-sample and brambledge-close as built, run on
// ledgers in a test's folder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/program_driver.h"
#include "support/tool_runs.h"

namespace brambledge::testing {

inline CommandResult runReport(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {BRAMBLEDGE_REPORT_PROGRAM};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runCommand(command);
}

// The sample ledger, 62 transactions of the first quarter of 1983, as
// folder.base(name).
inline void writeSample(const LedgerFolder& folder, const std::string& name = "DEMO") {
  const CommandResult sample = runCommand({BRAMBLEDGE_SAMPLE_PROGRAM, folder.base(name)});
  ASSERT_EQ(sample.status, 0) << sample.err;
}

// A table's cells in cents by row: an account's by its number, a total's by
// its label; with the column labels.
struct Cells {
  std::vector<std::string> columns;
  std::map<std::string, std::vector<Cents>> rows;
};

inline Cents cellCents(const std::string& text) { return text.empty() ? 0 : centsOf(text); }

// The report's CSV (number, name, then a cell a column) of a run that must
// succeed without a word on standard error. An empty cell reads as 0.
inline Cells reportCells(const std::vector<std::string>& arguments) {
  const CommandResult run = runReport(arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  Cells cells;
  const auto rows = csvRows(run.out);
  if (rows.empty()) return cells;
  cells.columns.assign(rows[0].begin() + 2, rows[0].end());
  for (std::size_t i = 1; i < rows.size(); ++i) {
    std::vector<Cents>& row = cells.rows[rows[i][0].empty() ? rows[i][1] : rows[i][0]];
    for (std::size_t c = 2; c < rows[i].size(); ++c) row.push_back(cellCents(rows[i][c]));
  }
  return cells;
}

}  // namespace brambledge::testing
