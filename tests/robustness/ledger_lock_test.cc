// The ledger's lock as another program meets it: all three files are held
// while the program runs, and a lock that cannot be taken is a refusal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "robustness/child_run.h"
#include "robustness/ledger_fixture.h"
#include "robustness/program_process.h"
#include "services/exit_statuses.h"
#include "support/faulty_file_seam.h"

namespace brambledge::testing {
namespace {

const std::string kMenuPrompt = "            10 TO EXIT\n? ";
const std::string kCannotLock = "THE FILES OF THIS LEDGER CANNOT BE LOCKED.  TRY AGAIN LATER\n";

// What another program meets when it tries to lock the file without waiting:
// 0 when it gets the lock, else the errno.
int lockAttempt(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int result = ::flock(fd, LOCK_SH | LOCK_NB) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

TEST(LedgerLock, AllThreeFilesAreLockedWhileTheProgramWaitsAtTheMenu) {
  for (const bool newLedger : {true, false}) {
    SCOPED_TRACE(newLedger ? "a new ledger" : "an existing ledger");
    LedgerFolder folder;
    if (!newLedger) writeSmallLedger(folder);
    ProgramProcess program(folder.path());
    program.type(startUpKeys(folder.base()));
    ASSERT_TRUE(program.waitFor(kMenuPrompt, std::chrono::seconds(20))) << program.output();

    for (const char* name : {"L", "LA", "LN"}) {
      EXPECT_EQ(lockAttempt(folder.file(name)), EWOULDBLOCK) << name;
    }
    program.type("10\n");
    EXPECT_EQ(program.exitStatus(), 0) << program.output();
    for (const char* name : {"L", "LA", "LN"}) EXPECT_EQ(lockAttempt(folder.file(name)), 0) << name;
  }
}

// The history is locked with the three files: from the opening when it is
// there, from the next opening when the run began it.
TEST(LedgerLock, TheHistoryIsLockedWithTheFiles) {
  LedgerFolder folder;
  writeSmallLedger(folder);
  ProgramProcess program(folder.path());
  // Establishing begins the history; the ledger is opened again after it.
  program.type(startUpKeys(folder.base()));
  ASSERT_TRUE(program.waitFor(kMenuPrompt, std::chrono::seconds(20))) << program.output();
  program.type("6\nNEW NAME\nE\n");
  // The menu again, below the establishing's screen.
  ASSERT_TRUE(program.waitFor("ENTER COMPANY NAME ", std::chrono::seconds(20)));
  const std::size_t establishing = program.output().find("ENTER COMPANY NAME ");
  for (int i = 0; i < 2000 && program.output().find(kMenuPrompt, establishing) == std::string::npos;
       ++i) {
    program.waitFor("\x01", std::chrono::milliseconds(10));  // reads what came meanwhile
  }
  ASSERT_NE(program.output().find(kMenuPrompt, establishing), std::string::npos)
      << program.output();
  EXPECT_EQ(lockAttempt(folder.file("L.history.txt")), EWOULDBLOCK);
  program.type("10\n");
  EXPECT_EQ(program.exitStatus(), 0) << program.output();

  // Held by another program, it keeps the program out.
  const int other = ::open(folder.file("L.history.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ProgramProcess second(folder.path());
  second.type(startUpKeys(folder.base()));
  second.closeInput();
  EXPECT_EQ(second.exitStatus(), 3);
  EXPECT_TRUE(
      second.output().ends_with("THIS LEDGER IS IN USE BY ANOTHER PROGRAM.  TRY AGAIN LATER\n"))
      << second.output();
  ::close(other);
}

// The lowest descriptor numbers free in this process, `count` of them.
std::vector<int> freeDescriptors(int count) {
  std::vector<int> found;
  for (int i = 0; i < count; ++i) found.push_back(::dup(STDIN_FILENO));
  for (const int fd : found) ::close(fd);
  return found;
}

TEST(LedgerLock, RunningOutOfDescriptorsAtAnyPointLeavesTheFolderAsItWas) {
  // With few descriptors left, the opening fails at one call or another: the
  // lock's openings of the files, the record files' duplicates of them, the
  // folder's sync. Each stops the program with a fatal error and removes the
  // new ledger's files made so far; with enough descriptors the run is
  // whole.
  // A whole run first, in this process: the sanitizers' checks of the types
  // it meets are then known to the children, which could not make them
  // with no descriptor left.
  {
    LedgerFolder folder;
    ASSERT_EQ(runProgramWith(startUpKeys(folder.base()) + "10\n").outcome.exitStatus, 0);
  }
  const std::vector<int> free = freeDescriptors(12);
  bool stopped = false;
  bool whole = false;
  for (int left = 0; left < 12; ++left) {
    SCOPED_TRACE("descriptors left: " + std::to_string(left));
    LedgerFolder folder;
    const auto prepare = [&] {
      const rlim_t limit = static_cast<rlim_t>(free[static_cast<std::size_t>(left)]);
      const rlimit descriptors{limit, limit};
      return ::setrlimit(RLIMIT_NOFILE, &descriptors) == 0;
    };
    const ProgramOutcome outcome = outcomeInChild(
        prepare, [&] { return runProgramWith(startUpKeys(folder.base()) + "10\n").outcome; });
    if (outcome.exitStatus == 0) {
      whole = true;
      EXPECT_EQ(folder.allFiles().size(), 3u);
    } else {
      stopped = true;
      EXPECT_EQ(outcome.lastWords.rfind("Too many files at address ", 0), 0u) << outcome.lastWords;
      EXPECT_TRUE(folder.allFiles().empty());
    }
  }
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(whole);
}

TEST(LedgerLock, EveryCallOfTheFirstOpeningFailedInTurnLeavesTheFolderAsItWas) {
  const std::string kInUse = "THIS LEDGER IS IN USE BY ANOTHER PROGRAM.  TRY AGAIN LATER\n";
  const struct {
    const char* label;
    SeamCall call;
    int osError;
    std::string lastWords;  // its start; "" for a whole run
  } faults[] = {
      {"an opening denied", SeamCall::kOpen, EACCES, "Too many files at address "},
      {"an opening fails", SeamCall::kOpen, EIO, "Disk Media Error at address "},
      {"a file cannot be examined", SeamCall::kFstat, EIO, "Disk Media Error at address "},
      {"a lock held elsewhere", SeamCall::kFlock, EWOULDBLOCK, kInUse},
      {"no lock to be had", SeamCall::kFlock, ENOLCK, kCannotLock},
      {"the folder cannot be read", SeamCall::kListFolder, EACCES, "Too many files at address "},
      {"a close fails", SeamCall::kClose, EIO, ""},
  };
  int faultsInjected = 0;
  for (const bool newLedger : {true, false}) {
    for (const auto& fault : faults) {
      LedgerFolder cleanFolder;
      if (!newLedger) writeSmallLedger(cleanFolder);
      FaultyFileSeam clean;
      ASSERT_EQ(runProgramWith(startUpKeys(cleanFolder.base()) + "10\n", clean).outcome.exitStatus,
                0);
      ASSERT_GT(clean.callCount(fault.call), 0) << fault.label;
      for (int nth = 1; nth <= clean.callCount(fault.call); ++nth) {
        SCOPED_TRACE(std::string(newLedger ? "a new ledger, " : "an existing ledger, ") +
                     fault.label + ", call " + std::to_string(nth));
        LedgerFolder folder;
        if (!newLedger) writeSmallLedger(folder);
        const auto before = folder.allFiles();
        FaultyFileSeam seam;
        seam.failNthCall(fault.call, nth, fault.osError);
        ++faultsInjected;
        const ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "10\n", seam);
        if (fault.lastWords.empty()) {
          EXPECT_EQ(run.outcome.exitStatus, 0) << run.outcome.lastWords;
          EXPECT_EQ(folder.allFiles().size(), 3u);
          if (!newLedger) {
            EXPECT_EQ(folder.allFiles(), before);
          }
          continue;
        }
        const bool refused = fault.lastWords == kInUse || fault.lastWords == kCannotLock;
        EXPECT_EQ(run.outcome.exitStatus, refused ? kLedgerRefusedStatus : kFatalStopStatus);
        EXPECT_EQ(run.outcome.lastWords.substr(0, fault.lastWords.size()), fault.lastWords);
        if (newLedger && fault.osError == EWOULDBLOCK) {
          // Another program locked the file this run had just made: it is
          // that program's, and stays.
          const char* made[] = {"L", "LA", "LN"};
          EXPECT_EQ(folder.allFiles(), (LedgerFiles{{made[nth - 1], ""}}));
        } else {
          EXPECT_EQ(folder.allFiles(), before);
        }
      }
    }
  }
  std::printf("faults injected at the first opening: %d\n", faultsInjected);
}

}  // namespace
}  // namespace brambledge::testing
