// brambledge-close and brambledge-sample run by a user who cannot write the
// folder of the new ledger: each names the operating system's reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "close/demo_ledger.h"
#include "support/program_driver.h"
#include "support/tool_runs.h"

namespace brambledge::testing {
namespace {

// The command as a user who is not root: the tests may run as root, whom
// no file mode stops.
CommandResult runAsAnotherUser(std::vector<std::string> command) {
  if (::geteuid() == 0) {
    command.insert(command.begin(),
                   {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
  }
  return runCommand(command);
}

TEST(UnwritableFolder, TheCommandsThatWriteALedgerNameTheSystemsReason) {
  LedgerFolder folder;
  writeDemo(folder);
  ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
  const auto before = folder.allFiles();
  const std::string next = folder.base("NEXT");
  const struct {
    std::vector<std::string> command;
    std::string err;
  } runs[] = {
      {{BRAMBLEDGE_CLOSE_PROGRAM, "-r", "30", folder.base("DEMO"), next},
       "brambledge-close: cannot write the new ledger \"" + next + "\": Permission denied\n"},
      {{BRAMBLEDGE_SAMPLE_PROGRAM, next},
       "brambledge-sample: cannot write the new ledger \"" + next + "\": Permission denied\n"},
  };
  for (const auto& run : runs) {
    const CommandResult result = runAsAnotherUser(run.command);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, run.err);
    EXPECT_EQ(folder.allFiles(), before);
  }
  ASSERT_EQ(::chmod(folder.path().c_str(), 0700), 0);
}

}  // namespace
}  // namespace brambledge::testing
