// A failure and a kill at every system call an import makes through the
// file seam, every kind of call the seam has, and the command killed at
// random moments: each time the ledger is as it was or has the whole
// import, and after a correction in the program the same import again
// leaves every row in the journal once, never doubled, never lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "common/command_error.h"
#include "import/import_fixture.h"
#include "import_command.h"
#include "shell/history_entry.h"
#include "shell/ledger_layout.h"
#include "support/faulty_file_seam.h"

namespace brambledge::testing {
namespace {

constexpr int kRows = 3;
constexpr int kDemoTransactions = 62;

// The rows of a statement of `count` payments of rent.
std::string rentStatement(int count) {
  std::string csv;
  for (int i = 0; i < count; ++i) {
    csv += "1983-04-" + std::to_string(1 + i % 28) + ",RENT " + std::to_string(i) + ",-" +
           std::to_string(100 + i) + ".50\n";
  }
  return csv;
}

bool isNewJournal(const std::string& name) { return name.find("~import~") != std::string::npos; }

// The description field of journal record r (from 1), without its blanks.
std::string descriptionOf(const std::string& journal, int r) {
  std::string field = journal.substr(static_cast<std::size_t>(r - 1) * 128 + 8, 20);
  field.erase(field.find_last_not_of(' ') + 1);
  return field;
}

struct Trial {
  LedgerFolder folder;
  std::map<std::string, std::string> before;
  std::string importedJournal;  // DEMO's journal with the whole import
  ImportOptions options;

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
    options.baseName = folder.base("DEMO");
    options.files = {folder.file("rent.csv")};
  }

  // The folder as it was, or with the whole import in the journal (the
  // company record's count may not have followed); the history as it was or
  // with entries after it; at most a new journal left over. True for the
  // whole import.
  bool expectWholeOrUntouched() const {
    std::map<std::string, std::string> now = folder.allFiles();
    std::erase_if(now, [](const auto& file) { return isNewJournal(file.first); });
    const bool imported = now.at("DEMO") == importedJournal;
    EXPECT_TRUE(now.at(kHistory).starts_with(before.at(kHistory)));
    auto rest = before;
    for (auto* files : {&now, &rest}) {
      files->erase(kHistory);
      if (imported) files->erase("DEMO"), files->erase("DEMON");
    }
    EXPECT_EQ(now, rest);
    return imported;
  }

  // The program corrects the first row's transaction when the import is in
  // the journal, else the journal's last; then the same import again: every
  // row once, the corrected one under its new description, nothing left
  // beside the journal, and a history that tells no more than a crash.
  void expectCorrectedThenWholeOnce(bool imported) const {
    const int corrected = imported ? kDemoTransactions + 1 : kDemoTransactions;
    const ProgramRun correction =
        runProgramWith(startUpKeys(options.baseName, "04/30/83") + "3\n" +
                       std::to_string(corrected) + "\nY\n*\nCORRECTED\n*\n*\n*\nY\nN\n10\n");
    ASSERT_EQ(correction.outcome.exitStatus, 0) << correction.transcriptText();
    const ImportOutcome again = importFiles(options, systemFileSeam());
    EXPECT_TRUE(again.complete) << again.report;
    const std::string journal = folder.read("DEMO");
    ASSERT_EQ(journal.size(), static_cast<std::size_t>(kDemoTransactions + kRows) * 128)
        << again.report;
    EXPECT_EQ(descriptionOf(journal, corrected), "CORRECTED");
    for (int i = 0; i < kRows; ++i) {
      const int r = kDemoTransactions + 1 + i;
      EXPECT_EQ(descriptionOf(journal, r),
                r == corrected ? "CORRECTED" : "RENT " + std::to_string(i));
    }
    for (const auto& [name, bytes] : folder.allFiles()) EXPECT_FALSE(isNewJournal(name)) << name;
    const CommandResult verified =
        runCommand({BRAMBLEDGE_HISTORY_PROGRAM, "--verify", options.baseName});
    EXPECT_EQ(verified.status, 0) << verified.out;
  }

  // The folder as it was before the import.
  void restore() const {
    for (const auto& [name, bytes] : folder.allFiles()) {
      if (!before.count(name)) std::filesystem::remove(folder.file(name));
    }
    for (const auto& [name, bytes] : before) folder.write(name, bytes);
  }

  static inline const std::string kHistory = "DEMO" + std::string(kHistorySuffix);
};

// How many calls of each kind a whole import makes.
std::array<int, kSeamCallKinds> callsOfAnImport(const Trial& trial) {
  FaultyFileSeam seam;
  EXPECT_TRUE(importFiles(trial.options, seam).complete);
  trial.restore();
  std::array<int, kSeamCallKinds> calls{};
  for (std::size_t kind = 0; kind < kSeamCallKinds; ++kind) {
    calls[kind] = seam.callCount(static_cast<SeamCall>(kind));
  }
  return calls;
}

TEST(ImportFaults, AFailureAtEveryCallOfEveryKindIsMendedByTheSameImportAgain) {
  const Trial trial(kRows);
  const auto calls = callsOfAnImport(trial);
  int whole = 0, untouched = 0, kinds = 0;
  for (std::size_t kind = 0; kind < kSeamCallKinds; ++kind) {
    kinds += calls[kind] > 0 ? 1 : 0;
    for (int nth = 1; nth <= calls[kind]; ++nth) {
      SCOPED_TRACE("call kind " + std::to_string(kind) + ", call " + std::to_string(nth));
      FaultyFileSeam seam;
      seam.failNthCall(static_cast<SeamCall>(kind), nth, EIO);
      bool failed = false;
      try {
        importFiles(trial.options, seam);
      } catch (const CommandError&) {
        failed = true;
      }
      const bool imported = trial.expectWholeOrUntouched();
      // A failed close after the data is synced, or a failure in cleaning up
      // after the import, may let it through; every other one fails it.
      if (!failed) {
        EXPECT_TRUE(imported);
      }
      (imported ? whole : untouched) += 1;
      trial.expectCorrectedThenWholeOnce(imported);
      trial.restore();
    }
  }
  // The import reads, locks, makes, writes, syncs, names and removes.
  EXPECT_GE(kinds, 10);
  EXPECT_GT(whole, 0);
  EXPECT_GT(untouched, 0);
  std::printf("call kinds: %d, faults: %d, whole imports: %d, ledgers as they were: %d\n", kinds,
              whole + untouched, whole, untouched);
}

TEST(ImportFaults, AKillAtEveryCallOfEveryKindIsMendedByTheSameImportAgain) {
  const Trial trial(kRows);
  const auto calls = callsOfAnImport(trial);
  int whole = 0, untouched = 0;
  for (std::size_t kind = 0; kind < kSeamCallKinds; ++kind) {
    for (int nth = 1; nth <= calls[kind]; ++nth) {
      SCOPED_TRACE("call kind " + std::to_string(kind) + ", call " + std::to_string(nth));
      const pid_t pid = ::fork();
      if (pid == 0) {
        FaultyFileSeam seam;
        seam.killAtNthCall(static_cast<SeamCall>(kind), nth);
        try {
          importFiles(trial.options, seam);
        } catch (...) {
          ::_exit(1);
        }
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      const bool imported = trial.expectWholeOrUntouched();
      (imported ? whole : untouched) += 1;
      trial.expectCorrectedThenWholeOnce(imported);
      trial.restore();
    }
  }
  EXPECT_GT(whole, 0);
  EXPECT_GT(untouched, 0);
  std::printf("kills: %d, whole imports: %d, ledgers as they were: %d\n", whole + untouched, whole,
              untouched);
}

TEST(ImportFaults, RowsOfAnImportThatFailedBeforeItsRenameAreNotKnownAsImported) {
  const Trial trial(kRows);
  FaultyFileSeam seam;
  seam.failNthCall(SeamCall::kRenameReplacing, 1, EIO);
  EXPECT_THROW(importFiles(trial.options, seam), CommandError);
  // The history holds the three records' entries, and no count after them.
  EXPECT_EQ(trial.folder.read("DEMO"), trial.before.at("DEMO"));
  EXPECT_EQ(trial.folder.read(Trial::kHistory).size(),
            trial.before.at(Trial::kHistory).size() + kRows * kHistoryEntryLength);

  // The history tells the crash's marks, not a change outside the program.
  const std::string demo = trial.options.baseName;
  const CommandResult verified = runCommand({BRAMBLEDGE_HISTORY_PROGRAM, "--verify", demo});
  EXPECT_EQ(verified.status, 0);
  EXPECT_EQ(verified.out.find("outside"), std::string::npos) << verified.out;
  EXPECT_NE(verified.out.find("change 87 (journal record 65) was never written to its file: the "
                              "import stopped before its journal took it"),
            std::string::npos)
      << verified.out;

  // The next import, of a statement that shares the first row, appends
  // from the same place; the failed import's rows stay unknown after it.
  trial.folder.write("first.csv", rentStatement(1));
  ImportOptions first = trial.options;
  first.files = {trial.folder.file("first.csv")};
  first.rules = trial.folder.file("rent.csv.rules");
  EXPECT_TRUE(importFiles(first, systemFileSeam()).complete);
  const ImportOutcome outcome = importFiles(trial.options, systemFileSeam());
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

TEST(ImportFaults, KilledAtRandomMomentsTheLedgerIsAsItWasOrWhollyImported) {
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
  const auto began = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(start(), &status, 0);
  const auto duration = std::chrono::steady_clock::now() - began;
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(trial.expectWholeOrUntouched());

  std::mt19937 random(25);
  // Some kills fall after the end, so that both outcomes are met.
  std::uniform_int_distribution<long long> killAfter(
      0, std::chrono::duration_cast<std::chrono::microseconds>(duration).count() * 3 / 2);
  int whole = 0, untouched = 0;
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE("trial " + std::to_string(i));
    trial.restore();
    const pid_t pid = start();
    std::this_thread::sleep_for(std::chrono::microseconds(killAfter(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    (trial.expectWholeOrUntouched() ? whole : untouched) += 1;
  }
  EXPECT_GT(whole, 0);
  EXPECT_GT(untouched, 0);
  std::printf("random kills: 40, whole imports: %d, ledgers as they were: %d\n", whole, untouched);
}

}  // namespace
}  // namespace brambledge::testing
