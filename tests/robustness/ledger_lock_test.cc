// The ledger's lock as another program meets it: all three files are held
// while the program runs, and a lock that cannot be taken is a refusal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "robustness/child_run.h"
#include "robustness/ledger_fixture.h"
#include "robustness/program_process.h"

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

// The lowest descriptor numbers free in this process, `count` of them.
std::vector<int> freeDescriptors(int count) {
  std::vector<int> found;
  for (int i = 0; i < count; ++i) found.push_back(::dup(STDIN_FILENO));
  for (const int fd : found) ::close(fd);
  return found;
}

TEST(LedgerLock, ALockThatCannotBeTakenIsARefusalNeverARunWithoutIt) {
  // With few descriptors left, the opening fails at one call or another: the
  // record files' own openings stop the program with a fatal error; where the
  // files are open but a lock's descriptor is not to be had, the program must
  // refuse the ledger. Some limit in the range makes each happen; with
  // enough descriptors the run is whole.
  // A whole run first, in this process: the sanitizers' checks of the types
  // it meets are then known to the children, which could not make them
  // with no descriptor left.
  {
    LedgerFolder folder;
    ASSERT_EQ(runProgramWith(startUpKeys(folder.base()) + "10\n").outcome.exitStatus, 0);
  }
  const std::vector<int> free = freeDescriptors(12);
  bool refused = false;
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
    if (outcome.lastWords == kCannotLock) {
      refused = true;
      EXPECT_EQ(outcome.exitStatus, 1);
    } else if (outcome.exitStatus == 0) {
      whole = true;
    } else {
      EXPECT_EQ(outcome.lastWords.rfind("Too many files at address ", 0), 0u) << outcome.lastWords;
    }
    EXPECT_EQ(folder.read("L"), "");
    EXPECT_EQ(folder.read("LN"), "");
  }
  EXPECT_TRUE(refused);
  EXPECT_TRUE(whole);
}

}  // namespace
}  // namespace brambledge::testing
