// The real program with its standard streams closed, lost or given
// arguments: what a shell can do to any command.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "program_process.h"
#include "services/exit_statuses.h"
#include "support/program_driver.h"
#include "support/shell_quoted.h"

namespace brambledge::testing {
namespace {

// Runs a bash script in the folder, with $B naming the binary; returns the
// script's exit status.
int runScript(const LedgerFolder& folder, const std::string& script) {
  folder.write("script.sh", "B=" + shellQuoted(programBinary()) + "\n" + script + "\n");
  const std::string command = "cd " + shellQuoted(folder.path()) + " && bash script.sh";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr const char* kOneTransaction =
    "printf '\\nNEW\\n01/01/83\\n1\\n02/02/83\\nSTOCK\\n12.50\\n10\\n20\\nY\\nE\\n10\\n'";

TEST(StandardStreams, AClosedDescriptorIsNeverTakenByALedgerFile) {
  for (const char* closed : {">&-", ">&- 2>&-", "2>&-"}) {
    SCOPED_TRACE(closed);
    LedgerFolder folder;
    EXPECT_EQ(runScript(folder, std::string(kOneTransaction) + " | \"$B\" " + closed), 0);
    const std::string journal = folder.read("NEW");
    ASSERT_EQ(journal.size(), 128u) << journal;
    EXPECT_TRUE(journal.starts_with("02/02/83STOCK")) << journal;
    EXPECT_EQ(folder.read("NEWN").substr(40, 4), " 1  ");
  }
}

TEST(StandardStreams, AStandardOutputThatGoesAwayEndsTheRunAsABreak) {
  LedgerFolder folder;
  // "5" at every prompt: the accounts summary, printed, again and again for
  // as long as the program runs on. The file-size limit only keeps a program
  // that runs on from filling the disk.
  const int status = runScript(folder,
                               "ulimit -f 4096\n"
                               "yes 5 | \"$B\" | head -c 100 > /dev/null\n"
                               "exit ${PIPESTATUS[1]}");
  EXPECT_EQ(status, kBreakStatus);
  // Before the reader goes, the program may fill the pipe's buffer (64 KiB
  // of screen text, some hundred summaries); a program that ran on unseen
  // would reach the file-size limit of 4 MiB.
  EXPECT_LE(folder.read("LPT1.PRN").size(), 256u * 1024) << "the program ran on unseen";
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputAndTouchNothing) {
  LedgerFolder folder;
  EXPECT_EQ(runScript(folder, "\"$B\" --help > help.txt 2> help.err < /dev/null"), 0);
  EXPECT_TRUE(folder.read("help.txt").starts_with("Usage: brambledge [-h | --help | --version]\n"));
  EXPECT_EQ(folder.read("help.err"), "");
  EXPECT_EQ(runScript(folder, "\"$B\" --version > version.txt 2>&1 < /dev/null"), 0);
  EXPECT_EQ(folder.read("version.txt"), "brambledge (Brambledge) " BRAMBLEDGE_VERSION "\n");
  EXPECT_EQ(runScript(folder, "\"$B\" -h > short.txt 2>&1 < /dev/null"), 0);
  EXPECT_EQ(folder.read("short.txt"), folder.read("help.txt"));
  EXPECT_FALSE(folder.exists("LPT1.PRN"));
}

TEST(CommandLine, AnyOtherArgumentIsAOneLineUsageError) {
  for (const char* arguments : {"DEMO", "-x", "--help --version", "--versions"}) {
    SCOPED_TRACE(arguments);
    LedgerFolder folder;
    EXPECT_EQ(
        runScript(folder, std::string("\"$B\" ") + arguments + " > out.txt 2> err.txt < /dev/null"),
        2);
    EXPECT_EQ(folder.read("out.txt"), "");
    const std::string error = folder.read("err.txt");
    EXPECT_TRUE(error.starts_with("brambledge: unexpected argument")) << error;
    EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
  }
}

// Every way the program ends, run from a script with standard output to a
// file: the exit status, and the one line on standard error that tells a
// script why a run stopped (none for an end the script asked for).
TEST(WaysOut, EachHasItsExitStatusAndItsLineOnStandardError) {
  struct WayOut {
    const char* label;
    std::string script;  // ends with the program's run
    int status;
    std::string error;  // a pattern for standard error
  };
  const std::string run = " | \"$B\" > out.txt 2> err.txt";
  const std::string location = "at address [0-9A-F]{4}:[0-9A-F]{4}";
  const std::vector<WayOut> cases = {
      {"choice 10", "printf '\\nNEW\\n1/1/83\\n10\\n'" + run, kNormalEndStatus, ""},
      {"the end of the keys", "printf '\\nNEW\\n1/1/83\\n'" + run, kBreakStatus, ""},
      {"a fatal stop", "mkdir NEW; printf '\\nNEW\\n1/1/83\\n10\\n'" + run, kFatalStopStatus,
       "brambledge: Bad file number " + location + "\n"},
      // Only the spool is a regular file under the file-size limit.
      {"out of paper",
       ": > NEW; : > NEWA; : > NEWN; mkfifo error; cat error > err.txt & "
       "printf '\\nNEW\\n1/1/83\\n7\\nY\\n\\n10\\n' | (ulimit -f 0; exec \"$B\" 2> error) | "
       "cat > out.txt; status=${PIPESTATUS[1]}; wait; exit $status",
       kFatalStopStatus,
       "brambledge: Out of Paper " + location + " \\(LPT1\\.PRN: File too large\\)\n"},
      {"a refused name", "printf '\\nCON\\n1/1/83\\n10\\n'" + run, kLedgerRefusedStatus,
       "brambledge: [A-Z][A-Z .,]+\n"},
      {"a ledger in use",
       ": > NEW; : > NEWA; : > NEWN; mkfifo keys; \"$B\" < keys > first.txt & exec 3> keys; "
       "printf '\\nNEW\\n1/1/83\\n' >&3; "
       "until grep -q '10 TO EXIT' first.txt; do sleep 0.05; done; "
       "printf '\\nNEW\\n1/1/83\\n10\\n'" +
           run + "; status=$?; exec 3>&-; wait; exit $status",
       kLedgerRefusedStatus,
       "brambledge: THIS LEDGER IS IN USE BY ANOTHER PROGRAM\\.  TRY AGAIN LATER\n"},
      {"an unknown argument", "\"$B\" -x < /dev/null > out.txt 2> err.txt", kUsageErrorStatus,
       "brambledge: unexpected argument '-x'; usage: brambledge \\[-h \\| --help \\| "
       "--version\\]\n"},
  };
  for (const WayOut& c : cases) {
    SCOPED_TRACE(c.label);
    LedgerFolder folder;
    EXPECT_EQ(runScript(folder, c.script), c.status) << folder.read("out.txt");
    const std::string error = folder.read("err.txt");
    EXPECT_TRUE(std::regex_match(error, std::regex(c.error))) << error;
  }
}

}  // namespace
}  // namespace brambledge::testing
