// Another program's move in the moment between a check and the call that
// acts on it, made through the seam's hook: a link put in place while the
// program opens a new ledger, the program started while a companion command
// reads a ledger or names a new one. The ledgers of the folder come out as
// they were, or as the one run that had them left them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "close/demo_ledger.h"
#include "close_command.h"
#include "common/ledger_reader.h"
#include "services/exit_statuses.h"
#include "support/faulty_file_seam.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

const std::string kInUse = "THIS LEDGER IS IN USE BY ANOTHER PROGRAM.  TRY AGAIN LATER\n";
const std::string kOtherLedger = "THAT NAME SHARES A FILE WITH ANOTHER LEDGER.  USE ANOTHER NAME\n";
// A sale entered and the menu left.
const std::string kSale = "1\n12/31/83\nLATE SALE\n1000.00\n10\n40\nY\nE\n10\n";

std::map<std::string, std::string> demoFiles(const LedgerFolder& folder) {
  return {{"DEMO", folder.read("DEMO")},
          {"DEMOA", folder.read("DEMOA")},
          {"DEMON", folder.read("DEMON")}};
}

TEST(InterleavedRuns, ALinkMadeWhileTheProgramOpensANewLedgerIsNeverWrittenThrough) {
  LedgerFolder folder;
  writeDemo(folder);
  const auto demo = demoFiles(folder);
  const std::string keys =
      startUpKeys(folder.base("X")) + "6\nNEW COMPANY\n1\nCASH\nA\nY\nE\n" + kSale;
  FaultyFileSeam clean;
  ASSERT_EQ(runProgramWith(startUpKeys(folder.base("PROBE")) + "10\n", clean).outcome.exitStatus,
            0);
  for (const char* name : {"PROBE", "PROBEA", "PROBEN"}) std::filesystem::remove(folder.file(name));

  bool refused = false;
  for (int nth = 1; nth <= clean.callCount(SeamCall::kOpen); ++nth) {
    SCOPED_TRACE("the link made before open " + std::to_string(nth));
    FaultyFileSeam seam;
    bool linked = false;
    seam.beforeNthCall(SeamCall::kOpen, nth, [&] {
      std::error_code taken;
      std::filesystem::create_symlink("DEMOA", folder.file("XA"), taken);
      linked = !taken;
    });
    const ProgramRun run = runProgramWith(keys, seam);
    EXPECT_EQ(demoFiles(folder), demo);
    if (linked) {
      refused = true;
      EXPECT_EQ(run.outcome.exitStatus, kLedgerRefusedStatus);
      EXPECT_EQ(run.outcome.lastWords, kOtherLedger);
      EXPECT_FALSE(folder.exists("X"));
      EXPECT_FALSE(folder.exists("XN"));
    } else {
      EXPECT_EQ(run.outcome.exitStatus, 0) << run.outcome.lastWords;
    }
    for (const char* name : {"X", "XA", "XN", "X.history.txt"}) {
      std::filesystem::remove(folder.file(name));
    }
  }
  EXPECT_TRUE(refused);
}

// The program run on DEMO in the middle of a companion command's reading of
// it: it must find the ledger held, and write nothing.
struct ProgramMeanwhile {
  explicit ProgramMeanwhile(const LedgerFolder& folder) : folder(folder) {}
  void operator()() {
    outcome = runProgramWith(startUpKeys(folder.base("DEMO"), "12/31/83") + kSale).outcome;
  }
  const LedgerFolder& folder;
  std::optional<ProgramOutcome> outcome;
};

TEST(InterleavedRuns, TheProgramStartedWhileAReaderReadsFindsTheLedgerHeld) {
  for (const bool closing : {true, false}) {
    SCOPED_TRACE(closing ? "brambledge-close" : "the books read as brambledge-export reads them");
    LedgerFolder folder;
    writeDemo(folder);
    const auto demo = demoFiles(folder);
    ProgramMeanwhile program(folder);
    FaultyFileSeam seam;
    seam.beforeNthCall(SeamCall::kPread, 1, [&] { program(); });

    if (closing) {
      CloseOptions options;
      options.oldBase = folder.base("DEMO");
      options.newBase = folder.base("NEXT");
      options.retained = "30";
      std::vector<std::string> uncarried;
      EXPECT_NO_THROW(closeLedger(options, seam, uncarried));
      EXPECT_TRUE(folder.exists("NEXT"));
    } else {
      StoredLedger books;
      EXPECT_NO_THROW(books = readStoredLedger(folder.base("DEMO"), seam));
      EXPECT_EQ(books.journal.size(), demo.at("DEMO").size() / 128);
    }
    ASSERT_TRUE(program.outcome.has_value());
    EXPECT_EQ(program.outcome->exitStatus, kLedgerRefusedStatus);
    EXPECT_EQ(program.outcome->lastWords, kInUse);
    EXPECT_EQ(demoFiles(folder), demo);
  }
}

TEST(InterleavedRuns, TheProgramStartedBetweenTheClosesRenamesMakesNoFile) {
  LedgerFolder folder;
  writeDemo(folder);
  CloseOptions options;
  options.oldBase = folder.base("DEMO");
  options.newBase = folder.base("NEXT");
  options.retained = "30";
  std::optional<ProgramOutcome> meanwhile;
  bool journalMissing = false;
  FaultyFileSeam seam;
  // The chart and the company file have their names; the journal comes
  // last.
  seam.beforeNthCall(SeamCall::kRenameNoReplace, 3, [&] {
    journalMissing = !folder.exists("NEXT");
    meanwhile = runProgramWith(startUpKeys(folder.base("NEXT")) + "10\n").outcome;
  });
  std::vector<std::string> uncarried;
  EXPECT_NO_THROW(closeLedger(options, seam, uncarried));

  EXPECT_TRUE(journalMissing);
  ASSERT_TRUE(meanwhile.has_value());
  EXPECT_EQ(meanwhile->exitStatus, kLedgerRefusedStatus);
  EXPECT_EQ(meanwhile->lastWords, kInUse);
  EXPECT_EQ(folder.read("NEXT").size(), 9u * 128);
  EXPECT_EQ(folder.read("NEXTA"), folder.read("DEMOA"));
}

}  // namespace
}  // namespace brambledge::testing
