// Faults at the file seam: every system call the record files and the
// history make, in every function that writes, failed in turn with each of
// the disk's errors.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <regex>
#include <string>

#include "common/history_check.h"
#include "robustness/ledger_fixture.h"
#include "robustness/logging_seam.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

struct Scenario {
  const char* label;
  std::string keys;  // after the start-up
  int recordWrites;  // the records the scenario writes
  int saves;         // the saves they are written in, each one append to the history
};

const Scenario kScenarios[] = {
    {"journal entry of two transactions",
     "1\n02/02/83\nSUPPLIES\n40.25\n10\n20\nY\n02/03/83\nSALE\n100\n20\n10\nY\nE\n10\n", 4, 2},
    {"journal correction of two transactions",
     "3\n2\nY\n*\nCHANGED\n*\n*\n*\nY\nY\n1\nY\n*\n*\n77\n*\n*\nY\nN\n10\n", 2, 2},
    {"establishing a company name and two accounts",
     "6\nNEW NAME\n30\nRENT\nE\nY\n40\nSALES\nR\nY\nE\n10\n", 3, 3},
    {"changing an account and adding one past the end",
     "8\n2\nN\n25\nCAPITAL STOCK\nC\n\nY\n5\nN\n50\nCASH\nA\n\nN\n10\n", 2, 2},
    // The history begun by the first change, locked at the next opening,
    // and written again by the second.
    {"a company name, then a journal entry",
     "6\nNEW NAME\nE\n1\n02/02/83\nSUPPLIES\n40.25\n10\n20\nY\nE\n10\n", 3, 2},
};

enum class Step { kOpen, kRead, kWrite };

Step stepOf(SeamCall kind) {
  switch (kind) {
    case SeamCall::kPread:
      return Step::kRead;
    case SeamCall::kPwrite:
    case SeamCall::kFdatasync:
      return Step::kWrite;
    default:
      return Step::kOpen;
  }
}

struct DiskError {
  const char* name;
  int osError;
  // The message at opening, reading and writing.
  const char* atOpen;
  const char* atRead;
  const char* atWrite;
};

const DiskError kDiskErrors[] = {
    {"no space", ENOSPC, "Too many files", "Disk full", "Disk full"},
    {"I/O error", EIO, "Disk Media Error", "Disk Media Error", "Device I/O Error"},
    {"read-only file system", EROFS, "Disk Write Protect", "Disk Write Protect",
     "Disk Write Protect"},
    {"permission", EACCES, "Too many files", "Too many files", "Disk Write Protect"},
};

const char* messageFor(const DiskError& error, SeamCall kind) {
  switch (stepOf(kind)) {
    case Step::kOpen:
      return error.atOpen;
    case Step::kRead:
      return error.atRead;
    case Step::kWrite:
      return error.atWrite;
  }
  return "";
}

struct Kind {
  const char* name;
  SeamCall call;
};

const Kind kFailingKinds[] = {
    {"open", SeamCall::kOpen},   {"fstat", SeamCall::kFstat},   {"fcntl", SeamCall::kFcntl},
    {"pread", SeamCall::kPread}, {"pwrite", SeamCall::kPwrite}, {"fdatasync", SeamCall::kFdatasync},
};

// The fatal stop's last words: the message, its location, an empty line.
bool isFatalStop(const std::string& lastWords, const std::string& message) {
  return std::regex_match(lastWords,
                          std::regex(message + " at address [0-9A-F]{4}:[0-9A-F]{4}\n\n"));
}

TEST(FileFaults, EveryCallOfEveryWritingFunctionFailsCleanly) {
  int faultsInjected = 0;
  for (const Scenario& scenario : kScenarios) {
    // The run without faults: what it calls, and that it writes what it should.
    LedgerFolder cleanFolder;
    const auto before = writeSmallLedger(cleanFolder);
    LoggingSeam clean;
    ProgramRun cleanRun = runProgramWith(startUpKeys(cleanFolder.base()) + scenario.keys, clean);
    ASSERT_EQ(cleanRun.outcome.exitStatus, 0) << scenario.label << "\n"
                                              << cleanRun.transcriptText();
    ASSERT_EQ(clean.count(SeamCall::kPwrite), scenario.recordWrites + scenario.saves)
        << scenario.label;
    ASSERT_EQ(ledgerOnDisk(cleanFolder), afterWrites(before, clean.calls(), clean.calls().size()))
        << scenario.label;

    for (const Kind& kind : kFailingKinds) {
      for (int nth = 1; nth <= clean.count(kind.call); ++nth) {
        for (const DiskError& error : kDiskErrors) {
          const std::string label = std::string(scenario.label) + ", " + kind.name + " " +
                                    std::to_string(nth) + ", " + error.name;
          LedgerFolder folder;
          const auto fixture = writeSmallLedger(folder);
          LoggingSeam seam;
          seam.failNthCall(kind.call, nth, error.osError);
          ProgramRun run = runProgramWith(startUpKeys(folder.base()) + scenario.keys, seam);
          ++faultsInjected;

          EXPECT_EQ(run.outcome.exitStatus, 1) << label;
          EXPECT_TRUE(isFatalStop(run.outcome.lastWords, messageFor(error, kind.call)))
              << label << ": " << run.outcome.lastWords;
          // Every record written before the fault is on disk, nothing else.
          const std::size_t faultAt = clean.indexOf(kind.call, nth);
          EXPECT_EQ(ledgerOnDisk(folder), afterWrites(fixture, clean.calls(), faultAt)) << label;
          EXPECT_EQ(seam.openDescriptors(), 0u) << label << ": a file was left open";
          // The history says no more than the files hold: its last entry may
          // be cut short or its record unwritten, nothing else.
          for (const HistoryFinding& finding :
               historyFindings(HistoryBytes{folder.read("L.history.txt")},
                               {folder.read("L"), folder.read("LA"), folder.read("LN")})) {
            EXPECT_TRUE(finding.kind == HistoryFinding::Kind::kCutShort ||
                        finding.kind == HistoryFinding::Kind::kNotWritten)
                << label << ": " << finding.text;
          }

          // The next run completes a committed save before anything else.
          ProgramRun again = runProgramWith(startUpKeys(folder.base()) + "2\nN\n\n10\n");
          EXPECT_EQ(again.outcome.exitStatus, 0) << label << ": the ledger no longer opens\n"
                                                 << again.transcriptText();
          for (const HistoryFinding& finding :
               historyFindings(HistoryBytes{folder.read("L.history.txt")},
                               {folder.read("L"), folder.read("LA"), folder.read("LN")})) {
            EXPECT_EQ(finding.kind, HistoryFinding::Kind::kCutShort)
                << label << ", after the next run: " << finding.text;
          }
        }
      }
    }
  }
  std::printf("faults injected at the file seam: %d\n", faultsInjected);
}

TEST(FileFaults, AFailingCloseLosesNothing) {
  int faultsInjected = 0;
  for (const Scenario& scenario : kScenarios) {
    LedgerFolder cleanFolder;
    writeSmallLedger(cleanFolder);
    LoggingSeam clean;
    runProgramWith(startUpKeys(cleanFolder.base()) + scenario.keys, clean);
    const auto expected = ledgerOnDisk(cleanFolder);

    for (int nth = 1; nth <= clean.count(SeamCall::kClose); ++nth) {
      const std::string label = std::string(scenario.label) + ", close " + std::to_string(nth);
      LedgerFolder folder;
      writeSmallLedger(folder);
      LoggingSeam seam;
      seam.failNthCall(SeamCall::kClose, nth, EIO);
      ++faultsInjected;
      ProgramRun run = runProgramWith(startUpKeys(folder.base()) + scenario.keys, seam);
      EXPECT_EQ(run.outcome.exitStatus, 0) << label << "\n" << run.transcriptText();
      EXPECT_EQ(ledgerOnDisk(folder), expected) << label;
      EXPECT_EQ(seam.openDescriptors(), 0u) << label;
    }
  }
  std::printf("failing closes injected: %d\n", faultsInjected);
}

}  // namespace
}  // namespace brambledge::testing

namespace brambledge::testing {
namespace {

// On a ledger that has its history, each save is committed by one sync of
// the history; the records' files are synced once each when the journal
// entry closes them.
TEST(FileSyncs, ASaveTakesOneSyncAndTheRecordsOneAtTheClose) {
  LedgerFolder folder;
  writeSmallLedger(folder);
  ASSERT_EQ(runProgramWith(startUpKeys(folder.base()) + "6\nNEW NAME\nE\n10\n").outcome.exitStatus,
            0);
  std::string keys = startUpKeys(folder.base()) + "1\n";
  const int saves = 3;
  for (int n = 1; n <= saves; ++n) {
    keys += "02/0" + std::to_string(n) + "/83\nITEM\n1" + std::to_string(n) + "\n10\n20\nY\n";
  }
  LoggingSeam seam;
  ASSERT_EQ(runProgramWith(keys + "E\n10\n", seam).outcome.exitStatus, 0);
  std::map<std::string, int> syncs;
  for (const LoggingSeam::Call& call : seam.calls()) {
    if (call.kind == SeamCall::kFdatasync) ++syncs[call.path.substr(call.path.rfind('/') + 1)];
  }
  EXPECT_EQ(syncs["L.history.txt"], saves);
  EXPECT_EQ(syncs["L"], 1);
  EXPECT_EQ(syncs["LN"], 1);
  EXPECT_EQ(syncs.count("LA"), 0u);
  EXPECT_EQ(folder.read("L").size(), std::size_t(3 + saves) * 128);
}

}  // namespace
}  // namespace brambledge::testing
