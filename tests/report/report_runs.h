// brambledge-report, brambledge-sample and brambledge-close as built, run on
// ledgers in a test's folder.
#pragma once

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

}  // namespace brambledge::testing
