// A failure at each system call of an import, through the program's file
// seam, and brambledge-import killed at random moments: the ledger is as it
// was, or it has the whole import; no half of it, and no file left over.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "import/import_fixture.h"
#include "import_command.h"
#include "import_error.h"
#include "shell/history_entry.h"
#include "shell/ledger_layout.h"
#include "support/faulty_file_seam.h"

namespace brambledge::testing {
namespace {

// The rows of a statement of `count` payments of rent.
std::string rentStatement(int count) {
  std::string csv;
  for (int i = 0; i < count; ++i) {
    csv += "1983-04-" + std::to_string(1 + i % 28) + ",RENT " + std::to_string(i) + ",-" +
           std::to_string(100 + i) + ".50\n";
  }
  return csv;
}

struct Trial {
  LedgerFolder folder;
  std::map<std::string, std::string> before;
  std::string importedJournal;  // DEMO's journal with the whole import

  explicit Trial(int rows) {
    writeDemo(folder);
    folder.write("rent.csv", rentStatement(rows));
    folder.write("rent.csv.rules", "fields date, description, amount\naccount1 1\naccount2 52\n");
    LedgerFolder done;
    writeDemo(done);
    const CommandResult run = runImport(
        {done.base("DEMO"), folder.file("rent.csv"), "--rules", folder.file("rent.csv.rules")});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    importedJournal = done.read("DEMO");
    before = folder.allFiles();
  }

  // The folder as it was, or with the whole import in the journal (the
  // company record's count may not have followed); the history as it was or
  // with entries after it, which an entry is written before its record.
  void expectWholeOrNothing(bool& imported) const {
    std::map<std::string, std::string> now = folder.allFiles();
    imported = now.at("DEMO") == importedJournal;
    EXPECT_TRUE(now.at(kHistory).starts_with(before.at(kHistory)));
    auto rest = before;
    for (auto* files : {&now, &rest}) {
      files->erase(kHistory);
      if (imported) files->erase("DEMO"), files->erase("DEMON");
    }
    EXPECT_EQ(now, rest);
  }

  // The folder as it was before the import.
  void restore() const {
    for (const auto& [name, bytes] : before) folder.write(name, bytes);
  }

  static inline const std::string kHistory = "DEMO" + std::string(kHistorySuffix);
};

TEST(ImportFaults, AFailureAtAnyCallLeavesTheLedgerAsItWasOrWholyImported) {
  Trial trial(3);
  ImportOptions options;
  options.baseName = trial.folder.base("DEMO");
  options.files = {trial.folder.file("rent.csv")};

  const struct {
    const char* label;
    SeamCall call;
    int osError;
  } faults[] = {
      {"opening or making a file", SeamCall::kOpen, EACCES},
      {"reading a file", SeamCall::kPread, EIO},
      {"looking at a file", SeamCall::kFstat, EIO},
      {"writing", SeamCall::kPwrite, ENOSPC},
      {"syncing", SeamCall::kFdatasync, EIO},
      {"closing", SeamCall::kClose, EIO},
      {"naming the new journal", SeamCall::kRenameReplacing, EIO},
  };
  for (const auto& fault : faults) {
    int failures = 0;
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(std::string(fault.label) + ", call " + std::to_string(nth));
      FaultyFileSeam seam;
      seam.failNthCall(fault.call, nth, fault.osError);
      bool failed = false;
      try {
        importFiles(options, seam);
      } catch (const ImportError& error) {
        failed = true;
        ++failures;
      }
      bool imported = false;
      trial.expectWholeOrNothing(imported);
      trial.restore();
      if (seam.callCount(fault.call) < nth) {
        // The fault came after the last such call: the import is whole.
        EXPECT_FALSE(failed);
        EXPECT_TRUE(imported);
        break;
      }
    }
    EXPECT_GT(failures, 0) << fault.label;
  }
}

TEST(ImportFaults, RowsOfAnImportThatFailedBeforeTheJournalTookThemAreNotKnownAsImported) {
  Trial trial(3);
  ImportOptions options;
  options.baseName = trial.folder.base("DEMO");
  options.files = {trial.folder.file("rent.csv")};
  FaultyFileSeam seam;
  seam.failNthCall(SeamCall::kRenameReplacing, 1, EIO);
  EXPECT_THROW(importFiles(options, seam), ImportError);
  // The history holds the three records' entries, and no count after them.
  EXPECT_EQ(trial.folder.read("DEMO"), trial.before.at("DEMO"));
  EXPECT_EQ(trial.folder.read(Trial::kHistory).size(),
            trial.before.at(Trial::kHistory).size() + 3 * kHistoryEntryLength);

  // The history tells the crash's marks, not a change outside the program.
  const std::string demo = trial.folder.base("DEMO");
  const CommandResult verified = runCommand({BRAMBLEDGE_HISTORY_PROGRAM, "--verify", demo});
  EXPECT_EQ(verified.status, 1);
  EXPECT_EQ(verified.out.find("outside"), std::string::npos) << verified.out;
  EXPECT_NE(verified.out.find("change 87 (journal record 65) was never written to the file"),
            std::string::npos)
      << verified.out;

  // The next import, of a statement that shares the first row, appends
  // from the same place; the failed import's rows stay unknown after it.
  trial.folder.write("first.csv", rentStatement(1));
  ImportOptions first = options;
  first.files = {trial.folder.file("first.csv")};
  first.rules = trial.folder.file("rent.csv.rules");
  EXPECT_TRUE(importFiles(first, systemFileSeam()).complete);
  const ImportOutcome outcome = importFiles(options, systemFileSeam());
  EXPECT_TRUE(outcome.complete);
  EXPECT_EQ(trial.folder.read("DEMO"), trial.importedJournal) << outcome.report;
  EXPECT_EQ(runCommand({BRAMBLEDGE_HISTORY_PROGRAM, "--verify", demo}).out.find("outside"),
            std::string::npos);
  // Before a change of the failed import, the journal was as it was.
  ASSERT_EQ(
      runCommand({BRAMBLEDGE_HISTORY_PROGRAM, "--before", "87", demo, trial.folder.base("OLD")})
          .status,
      0);
  EXPECT_EQ(trial.folder.read("OLD"), trial.before.at("DEMO"));
}

TEST(ImportFaults, KilledAtAnyMomentTheLedgerIsAsItWasOrWholyImported) {
  Trial trial(400);
  const std::vector<std::string> command = {BRAMBLEDGE_IMPORT_PROGRAM, trial.folder.base("DEMO"),
                                            trial.folder.file("rent.csv")};
  const auto start = [&] {
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::vector<char*> argv;
      for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::freopen("/dev/null", "w", stdout);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    return pid;
  };
  const auto whole = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(start(), &status, 0);
  const auto duration = std::chrono::steady_clock::now() - whole;
  ASSERT_EQ(WEXITSTATUS(status), 0);
  bool imported = false;
  trial.expectWholeOrNothing(imported);
  ASSERT_TRUE(imported);

  std::mt19937 random(25);
  // Some kills fall after the end, so that both outcomes are met.
  std::uniform_int_distribution<long long> killAfter(
      0, std::chrono::duration_cast<std::chrono::microseconds>(duration).count() * 3 / 2);
  int wholeImports = 0, none = 0;
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE("trial " + std::to_string(i));
    trial.restore();
    for (const auto& [name, bytes] : trial.folder.allFiles()) {
      if (!trial.before.count(name)) std::filesystem::remove(trial.folder.file(name));
    }
    const pid_t pid = start();
    std::this_thread::sleep_for(std::chrono::microseconds(killAfter(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    // A kill leaves the new journal's temporary file: the next import makes
    // another, and the ledger never takes it for one of its files.
    std::map<std::string, std::string> now = trial.folder.allFiles();
    for (auto it = now.begin(); it != now.end();) {
      it = it->first.starts_with("DEMO~") ? now.erase(it) : std::next(it);
    }
    imported = now.at("DEMO") == trial.importedJournal;
    EXPECT_TRUE(imported || now.at("DEMO") == trial.before.at("DEMO"));
    (imported ? wholeImports : none) += 1;
  }
  std::printf("kills: 20, whole imports: %d, ledgers as they were: %d\n", wholeImports, none);
}

}  // namespace
}  // namespace brambledge::testing
