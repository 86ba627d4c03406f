// brambledge-history --before killed while it writes the old ledger: the
// next --before, or the program, finishes the ledger or removes what the
// run left, and no temporary file outlives it.
#include <gtest/gtest.h>

#include "close/demo_ledger.h"
#include "history_changes.h"
#include "robustness/program_process.h"
#include "services/exit_statuses.h"
#include "support/faulty_file_seam.h"
#include "support/killed_run.h"
#include "support/program_driver.h"
#include "support/tool_runs.h"

namespace brambledge::testing {
namespace {

constexpr char kRemoved[] =
    "A STOPPED RUN'S FILES ARE REMOVED: RUN THE COMMAND THAT WROTE THIS LEDGER AGAIN\n";

// --before 2 DEMO OLD in a child that a kill -9 stops at the nth rename.
void beforeKilledAtRename(const LedgerFolder& folder, int nth) {
  runKilledAt(SeamCall::kRenameNoReplace, nth, [&](FaultyFileSeam& seam) {
    writeLedgerBefore(fileNamesOf(folder.base("DEMO")), 2, folder.base("OLD"), seam);
  });
}

// The folder's files, each history by its length only: its entries are
// dated.
std::map<std::string, std::string> undated(const LedgerFolder& folder) {
  auto files = folder.allFiles();
  for (auto& [file, bytes] : files) {
    if (file.ends_with(".history.txt")) bytes = std::to_string(bytes.size());
  }
  return files;
}

bool anyTemporaryFile(const LedgerFolder& folder) {
  for (const auto& [file, bytes] : folder.allFiles()) {
    if (file.find('~') != std::string::npos) return true;
  }
  return false;
}

TEST(HistoryBefore, AKilledRunIsMendedByTheNextRunOrByTheProgram) {
  LedgerFolder clean;
  writeDemo(clean);
  const std::vector<std::string> before = {BRAMBLEDGE_HISTORY_PROGRAM, "--before", "2"};
  ASSERT_EQ(
      runCommand({before[0], before[1], before[2], clean.base("DEMO"), clean.base("OLD")}).status,
      0);
  const auto whole = undated(clean);

  // Killed before the first name, the run left only temporary files; after
  // the chart's and the company file's, a ledger whole but for its journal's
  // name.
  for (const int nth : {1, 3}) {
    const bool finishes = nth == 3;
    SCOPED_TRACE("killed at rename " + std::to_string(nth));
    for (const bool program : {false, true}) {
      SCOPED_TRACE(program ? "the program next" : "--before next");
      LedgerFolder folder;
      writeDemo(folder);
      beforeKilledAtRename(folder, nth);
      ASSERT_TRUE(anyTemporaryFile(folder));
      if (program) {
        ProgramProcess run(folder.path());
        run.type(startUpKeys(folder.base("OLD")) + "10\n");
        run.closeInput();
        const int status = run.exitStatus();
        EXPECT_EQ(status, finishes ? 0 : kLedgerRefusedStatus) << run.output();
        if (!finishes) {
          EXPECT_TRUE(run.output().ends_with(kRemoved)) << run.output();
        }
        EXPECT_EQ(folder.exists("OLD"), finishes);
      } else {
        const CommandResult again =
            runCommand({before[0], before[1], before[2], folder.base("DEMO"), folder.base("OLD")});
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_TRUE(again.out.starts_with(finishes ? "finished the ledger " : "removed "))
            << again.out;
        EXPECT_EQ(undated(folder), whole);
      }
      EXPECT_FALSE(anyTemporaryFile(folder));
    }
  }
}

}  // namespace
}  // namespace brambledge::testing
