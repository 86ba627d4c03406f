// Never twice, never one too few: a row counts as imported exactly when its
// record is in the journal, whatever came between two imports of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "common/command_error.h"
#include "import/import_fixture.h"
#include "import_command.h"
#include "support/faulty_file_seam.h"

namespace brambledge::testing {
namespace {

// There is no "skip" line, so the first line of a statement is already a row. Both accounts are
// named, which leaves none to learn.
constexpr char kRentRules[] = "fields date, description, amount\naccount1 1\naccount2 52\n";

// Takes what follows the first quote, colon and blank up to the end of the first line, such as "0
// added, 2 skipped, 0 refused and left out." Output without that mark is returned whole, so a
// failed comparison shows what the command said.
std::string countsOf(const CommandResult& run) {
  const std::size_t colon = run.out.find("\": ");
  return colon == std::string::npos ? run.out
                                    : run.out.substr(colon + 3, run.out.find('\n') - colon - 3);
}

// The import reports failure although its journal is already in place, and then the program
// changes one imported record. Row RENT A can no longer be recognised by the description in the
// journal, yet the same statement must add nothing.
TEST(ImportOnce, AnImportCutShortAfterItsJournalWasNamedIsKnownThoughARowWasCorrected) {
  LedgerFolder folder;
  writeDemo(folder);
  folder.write("rent.csv", "1983-04-01,RENT A,-1.00\n1983-04-02,RENT B,-2.00\n");
  folder.write("rent.csv.rules", kRentRules);
  ImportOptions options;
  options.baseName = folder.base("DEMO");
  options.files = {folder.file("rent.csv")};
  // The folder's sync, just after the new journal took its name, fails.
  FaultyFileSeam seam;
  // The fault is armed from inside the hook, just before the rename, so that the opens made
  // earlier succeed and the next one after it fails.
  seam.beforeNthCall(SeamCall::kRenameReplacing, 1,
                     [&] { seam.failNthCall(SeamCall::kOpen, 1, EIO); });
  EXPECT_THROW(importFiles(options, seam), CommandError);
  // DEMO's 62 records and the two rows make 64, at 128 bytes each. The check is fatal because the
  // keys below edit transaction 63, the first imported row.
  ASSERT_EQ(folder.read("DEMO").size(), 64u * 128);

  // The program corrects transaction 63; the same statement again adds
  // nothing, and the history agrees with the files.
  const ProgramRun corrected = runProgramWith(startUpKeys(options.baseName, "04/30/83") +
                                              "3\n63\nY\n*\nRENT CORRECTED\n*\n*\n*\nY\nN\n10\n");
  ASSERT_EQ(corrected.outcome.exitStatus, 0) << corrected.transcriptText();
  const CommandResult again = runImport({options.baseName, folder.file("rent.csv")});
  EXPECT_EQ(again.status, 0) << again.err;
  // Both rows must be skipped, the corrected RENT A as well as the unchanged RENT B.
  EXPECT_EQ(countsOf(again), "0 added, 2 skipped, 0 refused and left out.") << again.out;
  EXPECT_EQ(folder.read("DEMO").size(), 64u * 128);
  const CommandResult verified =
      runCommand({BRAMBLEDGE_HISTORY_PROGRAM, "--verify", options.baseName});
  EXPECT_EQ(verified.out.find("outside"), std::string::npos) << verified.out;
}

TEST(ImportOnce, RowsAreNeitherLostNorDoubled) {
  const struct {
    const char* label;
    std::vector<std::pair<std::string, std::string>> imports;  // statement, account1
    // Runs parallel to imports: entry i is the expected result of import i, so both lists need the
    // same length.
    std::vector<std::string> counts;
  } cases[] = {
      {"a row known through the history is not matched again against the journal",
       {{"1983-04-01,PARKING METER,-2.00\n", "1"},
        {"1983-04-01,PARKING METER,-2.00\n1983-04-01,PARKING METER,-2.00\n", "1"}},
       {"1 added, 0 skipped", "1 added, 1 skipped"}},
      {"the same line on two bank accounts is two transactions",
       {{"1983-04-30,MONTHLY FEE,-5.00\n", "1"}, {"1983-04-30,MONTHLY FEE,-5.00\n", "21"}},
       {"1 added, 0 skipped", "1 added, 0 skipped"}},
      {"the same statement twice",
       {{"1983-04-01,PARKING METER,-2.00\n", "1"}, {"1983-04-01,PARKING METER,-2.00\n", "1"}},
       {"1 added, 0 skipped", "0 added, 1 skipped"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // One ledger serves all imports of a case, so the second meets what the first left; the next
    // case starts from a new one.
    LedgerFolder folder;
    writeDemo(folder);
    for (std::size_t i = 0; i < c.imports.size(); ++i) {
      // The same file name is written over each time, so the results turn on the rows and
      // account1. In the first case one of two equal lines is already imported, which must give 1
      // added and 1 skipped, not 2 skipped.
      folder.write("s.csv", c.imports[i].first);
      folder.write("s.csv.rules", "fields date, description, amount\naccount1 " +
                                      c.imports[i].second + "\naccount2 54\n");
      const CommandResult run = runImport({folder.base("DEMO"), folder.file("s.csv")});
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(countsOf(run), c.counts[i] + ", 0 refused and left out.") << run.out;
    }
  }
}

}  // namespace
}  // namespace brambledge::testing

namespace brambledge::testing {
namespace {

// Starting the program on the ledger and leaving it is enough to clean up, as is a successful
// import. The names that must survive each miss one condition: a tail of five characters instead
// of six, another ledger's base name, a symbolic link, and a file that has its own "A" and "N"
// files beside it.
TEST(ImportOnce, WhatAKilledImportLeftIsRemovedByTheProgramOrTheNextImport) {
  for (const bool byProgram : {true, false}) {
    SCOPED_TRACE(byProgram ? "the program" : "the next import");
    LedgerFolder folder;
    writeDemo(folder);
    folder.write("DEMO~import~a1B2c3", folder.read("DEMO"));
    // Not a new journal's name, or not a file: left alone.
    folder.write("DEMO~import~a1B2c", "x");
    folder.write("OTHER~import~a1B2c3", "x");
    ::symlink("DEMO", folder.file("DEMO~import~link00").c_str());
    // A ledger whose base name has the form.
    folder.write("DEMO~import~ledger", "");
    folder.write("DEMO~import~ledgerA", "");
    folder.write("DEMO~import~ledgerN", "");
    if (byProgram) {
      ASSERT_EQ(runProgramWith(startUpKeys(folder.base("DEMO")) + "10\n").outcome.exitStatus, 0);
    } else {
      folder.write("s.csv", "1983-04-01,RENT,-1\n");
      folder.write("s.csv.rules", "fields date, description, amount\naccount1 1\naccount2 52\n");
      ASSERT_EQ(runImport({folder.base("DEMO"), folder.file("s.csv")}).status, 0);
    }
    EXPECT_FALSE(folder.exists("DEMO~import~a1B2c3"));
    EXPECT_TRUE(folder.exists("DEMO~import~a1B2c"));
    EXPECT_TRUE(folder.exists("OTHER~import~a1B2c3"));
    EXPECT_TRUE(folder.exists("DEMO~import~link00"));
    EXPECT_TRUE(folder.exists("DEMO~import~ledger"));
  }
}

}  // namespace
}  // namespace brambledge::testing

namespace brambledge::testing {
namespace {

TEST(ImportOnce, AFailedWriteNamesTheFileThatFailed) {
  // The call numbers follow the order in which a one-row import writes: new journal, history,
  // then, after the rename, the company record at the fourth write. Adding or moving a write in
  // the import shifts them.
  const struct {
    SeamCall call;
    int nth;
    std::string file;  // its name's end
    // The message must begin with start and the file's path and finish with end, which tells
    // whether the ledger changed. Only the failure after the rename reports 63 transactions,
    // DEMO's 62 and the new row.
    std::string start, end;
  } cases[] = {
      {SeamCall::kPwrite, 1, "DEMO~import~", "cannot write \"", "the ledger is as it was"},
      {SeamCall::kPwrite, 2, "DEMO.history.txt", "cannot write \"", "the ledger is as it was"},
      {SeamCall::kRenameReplacing, 1, "DEMO~import~", "cannot name the file \"",
       "the ledger is as it was"},
      {SeamCall::kPwrite, 4, "DEMON", "cannot write \"",
       "the import is in the journal, which now holds 63 transactions (the program counts the "
       "journal's records, not the company record's count)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    LedgerFolder folder;
    writeDemo(folder);
    folder.write("s.csv", "1983-04-01,RENT,-1\n");
    folder.write("s.csv.rules", kRentRules);
    ImportOptions options;
    options.baseName = folder.base("DEMO");
    options.files = {folder.file("s.csv")};
    FaultyFileSeam seam;
    seam.failNthCall(c.call, c.nth, ENOSPC);
    try {
      importFiles(options, seam);
      ADD_FAILURE() << "no failure";
    } catch (const CommandError& error) {
      const std::string text = error.what();
      // Matching only the beginning lets "DEMO~import~" stand for a new journal whose last
      // characters differ from run to run.
      EXPECT_TRUE(text.starts_with(c.start + folder.file(c.file))) << text;
      EXPECT_TRUE(text.ends_with(c.end)) << text;
    }
  }
}

}  // namespace
}  // namespace brambledge::testing
