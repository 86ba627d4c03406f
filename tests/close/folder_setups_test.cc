// Folders set up to make one file two: links that lead nowhere, links and
// hard links to another ledger's file. Each is given to the program, piped,
// and to every companion command that writes a ledger; each refuses with
// its message and leaves every byte of the folder as it was. The printer's
// spool made such a link is never printed to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "close/demo_ledger.h"
#include "robustness/program_process.h"
#include "services/exit_statuses.h"
#include "support/program_driver.h"
#include "support/tool_runs.h"

namespace brambledge::testing {
namespace {

const std::string kBadFileNumber = "Bad file number at address ";
const std::string kOtherLedger = "THAT NAME SHARES A FILE WITH ANOTHER LEDGER.  USE ANOTHER NAME";

struct FolderSetup {
  const char* label;
  void (*prepare)(const LedgerFolder&);
  std::string programSays;  // the start of the program's last line
  std::string closeSays;    // part of brambledge-close's message
  std::string sampleSays;   // part of brambledge-sample's message
};

void link(const LedgerFolder& folder, const char* target, const char* name) {
  std::filesystem::create_symlink(target, folder.file(name));
}

const FolderSetup kSetups[] = {
    {"the chart a link to the spool, which is not there yet",
     [](const LedgerFolder& folder) { link(folder, "LPT1.PRN", "XA"); }, kBadFileNumber,
     "cannot be named so: Bad file number", "Bad file number"},
    {"the chart a link to the journal, which is not there yet",
     [](const LedgerFolder& folder) { link(folder, "X", "XA"); }, kBadFileNumber,
     "cannot be named so: Bad file number", "Bad file number"},
    {"the company file a link to another folder's missing file",
     [](const LedgerFolder& folder) { link(folder, "/nonexistent/X", "XN"); }, kBadFileNumber,
     "cannot be named so: Bad file number", "Bad file number"},
    {"the journal a link to another ledger's chart",
     [](const LedgerFolder& folder) { link(folder, "DEMOA", "X"); }, kOtherLedger, "is the file",
     "exists already"},
    {"the journal a hard link to another ledger's chart",
     [](const LedgerFolder& folder) {
       std::filesystem::create_hard_link(folder.file("DEMOA"), folder.file("X"));
     },
     kOtherLedger, "is the file", "exists already"},
    {"the company file a link to another ledger's company file in a folder below",
     [](const LedgerFolder& folder) {
       std::filesystem::create_directory(folder.file("OLD"));
       for (const char* name : {"DEMO", "DEMOA", "DEMON", "DEMO.history.txt"}) {
         std::filesystem::rename(folder.file(name), folder.file(std::string("OLD/") + name));
       }
       link(folder, "OLD/DEMON", "XN");
       writeDemo(folder);
     },
     kOtherLedger, "exists already", "exists already"},
};

std::string lastLine(const std::string& output) {
  const std::size_t end = output.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  const std::size_t start = output.find_last_of('\n', end);
  return output.substr(start == std::string::npos ? 0 : start + 1, end + 1 - start - 1);
}

TEST(FolderSetups, EveryWriterRefusesAndLeavesTheFolderAsItWas) {
  for (const FolderSetup& setup : kSetups) {
    SCOPED_TRACE(setup.label);
    LedgerFolder folder;
    writeDemo(folder);
    setup.prepare(folder);
    const auto before = folder.allEntries();

    ProgramProcess program(folder.path());
    program.type(startUpKeys("X") + "1\n01/02/83\nSALE\n1\n10\n20\nY\nE\n10\n");
    program.closeInput();
    // "Bad file number" is a fatal stop; the other refusals have a status of
    // their own. Either message ends the output, on standard error.
    const bool fatal = setup.programSays.starts_with("Bad file number");
    EXPECT_EQ(program.exitStatus(), fatal ? kFatalStopStatus : kLedgerRefusedStatus)
        << program.output();
    const std::string said = "brambledge: " + setup.programSays;
    EXPECT_EQ(lastLine(program.output()).substr(0, said.size()), said) << program.output();
    EXPECT_EQ(folder.allEntries(), before) << "the program";

    const CommandResult close = runCommand(
        {BRAMBLEDGE_CLOSE_PROGRAM, folder.base("DEMO"), folder.base("X"), "--retained", "30"});
    EXPECT_EQ(close.status, 1) << close.out;
    EXPECT_NE(close.err.find(setup.closeSays), std::string::npos) << close.err;
    EXPECT_EQ(folder.allEntries(), before) << "brambledge-close";

    const CommandResult sample = runCommand({BRAMBLEDGE_SAMPLE_PROGRAM, folder.base("X")});
    EXPECT_EQ(sample.status, 1) << sample.out;
    EXPECT_NE(sample.err.find(setup.sampleSays), std::string::npos) << sample.err;
    EXPECT_EQ(folder.allEntries(), before) << "brambledge-sample";
  }
}

// The spool made a link to a file of the books: the program has DEMO open
// and prints the code of accounts. The file is never printed to; the
// report stops with the printer's fatal error.
TEST(FolderSetups, ASpoolLeadingToAFileOfTheBooksIsNeverPrintedTo) {
  const struct {
    const char* label;
    void (*prepare)(const LedgerFolder&);
  } setups[] = {
      {"a link to another ledger's chart",
       [](const LedgerFolder& folder) { link(folder, "OTHERA", "LPT1.PRN"); }},
      {"a hard link to another ledger's company file",
       [](const LedgerFolder& folder) {
         std::filesystem::create_hard_link(folder.file("OTHERN"), folder.file("LPT1.PRN"));
       }},
      {"a link to another ledger's journal in a folder below",
       [](const LedgerFolder& folder) {
         std::filesystem::create_directory(folder.file("OLD"));
         for (const char* name : {"OTHER", "OTHERA", "OTHERN"}) {
           std::filesystem::rename(folder.file(name), folder.file(std::string("OLD/") + name));
         }
         link(folder, "OLD/OTHER", "LPT1.PRN");
       }},
      {"a link that leads nowhere",
       [](const LedgerFolder& folder) { link(folder, "NOWHERE", "LPT1.PRN"); }},
  };
  for (const auto& setup : setups) {
    SCOPED_TRACE(setup.label);
    LedgerFolder folder;
    writeDemo(folder);
    for (const char* name : {"DEMO", "DEMOA", "DEMON"}) {
      std::filesystem::copy_file(folder.file(name), folder.file(std::string("OTHER") + (name + 4)));
    }
    setup.prepare(folder);
    const auto before = folder.allEntries();

    ProgramProcess program(folder.path());
    program.type(startUpKeys("DEMO") + "7\nY\n\n10\n");
    program.closeInput();
    EXPECT_EQ(program.exitStatus(), kFatalStopStatus) << program.output();
    const std::string said = "brambledge: Device Unavailable at address ";
    EXPECT_EQ(lastLine(program.output()).substr(0, said.size()), said) << program.output();
    EXPECT_EQ(folder.allEntries(), before);
  }
}

// A stray file named as a ledger whose company file would be the spool
// (LPT1.PR) makes no ledger of it: no ledger can be named so.
TEST(FolderSetups, AStrayFileBesideTheSpoolDoesNotStopThePrinting) {
  LedgerFolder folder;
  writeDemo(folder);
  folder.write("LPT1.PR", "");
  ProgramProcess program(folder.path());
  program.type(startUpKeys("DEMO") + "7\nY\n\n10\n");
  program.closeInput();
  EXPECT_EQ(program.exitStatus(), 0) << program.output();
  EXPECT_NE(folder.read("LPT1.PRN").find("BRAMBLE HILL NURSERY"), std::string::npos);
}

}  // namespace
}  // namespace brambledge::testing
