// The real program with its standard streams closed, lost or given
// arguments: what a shell can do to any command.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "program_process.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

// Runs a bash script in the folder, with $B naming the binary; returns the
// script's exit status.
int runScript(const LedgerFolder& folder, const std::string& script) {
  folder.write("script.sh", "B='" + programBinary() + "'\n" + script + "\n");
  const std::string command = "cd '" + folder.path() + "' && bash script.sh";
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
  EXPECT_EQ(status, 1);
  // Before the reader goes, the program may fill the pipe's buffer (64 KiB
  // of screen text, some hundred summaries); a program that ran on unseen
  // would reach the file-size limit of 4 MiB.
  EXPECT_LE(folder.read("LPT1.PRN").size(), 256u * 1024) << "the program ran on unseen";
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputAndTouchNothing) {
  LedgerFolder folder;
  EXPECT_EQ(runScript(folder, "\"$B\" --help > help.txt 2> help.err < /dev/null"), 0);
  EXPECT_TRUE(folder.read("help.txt").starts_with("Usage: brambledge [--help | --version]\n"));
  EXPECT_EQ(folder.read("help.err"), "");
  EXPECT_EQ(runScript(folder, "\"$B\" --version > version.txt 2>&1 < /dev/null"), 0);
  const std::string version = folder.read("version.txt");
  EXPECT_TRUE(version.starts_with("brambledge ")) << version;
  EXPECT_EQ(version.find('\n'), version.size() - 1) << version;
  EXPECT_FALSE(folder.exists("LPT1.PRN"));
}

TEST(CommandLine, AnyOtherArgumentIsAOneLineUsageError) {
  for (const char* arguments : {"DEMO", "-h", "--help --version", "--versions"}) {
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

}  // namespace
}  // namespace brambledge::testing
