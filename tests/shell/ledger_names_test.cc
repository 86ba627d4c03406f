/*
 * Checks which base names a ledger may have and which files they lead to. A base name gives the
 * journal's name, and adding "A", "N" or ".history.txt" gives the chart's, the company file's and
 * the history's, so one ledger's name can run into another's files. Some tests run the whole
 * program on a typed name and look at its status, last words and folder; the others call
 * ledgerFileNames and compare the refusal and the names directly.
 */
#include "shell/ledger_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "services/exit_statuses.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

// Only the start of the message: an address follows it, so the tests compare no further than this
// text.
const std::string kBadFileNumber = "Bad file number at address ";
const std::string kDevice = "THAT NAME IS A DEVICE, NOT A FILE.  USE ANOTHER NAME\n";
const std::string kOtherLedger = "THAT NAME SHARES A FILE WITH ANOTHER LEDGER.  USE ANOTHER NAME\n";
const std::string kSpool = "THAT NAME IS THE PRINTER'S SPOOL FILE.  USE ANOTHER NAME\n";
const std::string kSharedFile = "TWO FILES OF THAT LEDGER ARE ONE DISK FILE.  USE ANOTHER NAME\n";

// Makes a small ledger with one record in each of its three files, enough for another base name to
// run into.
void writeLedger(const LedgerFolder& folder, const std::string& base) {
  folder.write(base, journalRecord("01/02/83", "SALE", "10", "1", "2"));
  folder.write(base + "A", accountRecord("1", "CASH", "A"));
  folder.write(base + "N", companyRecord("ACME", " 1"));
}

// The folder as the working folder while it lives, so that names are typed
// as a user types them.
class InFolder {
 public:
  explicit InFolder(const LedgerFolder& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder.path());
  }
  // The working folder belongs to the whole process, so it is put back even when a test leaves
  // early.
  ~InFolder() { std::filesystem::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path before_;
};

// `lastWords` is the beginning of what the program must say at its end. `prepare` fills the folder
// before the run; when it is null, the folder stays as created.
struct RefusedName {
  const char* label;
  std::string typed;
  std::string lastWords;
  void (*prepare)(const LedgerFolder&) = nullptr;
};

TEST(BaseNameRule, ARefusedNameEndsTheProgramWithItsMessageAndLeavesTheFolderAsItWas) {
  // The suffixes make the clashes between ledgers: typing "DEMOA" names the chart of DEMO as a
  // journal, and typing "DEMO" names DEMOA's journal as a chart. Both directions are tried, with
  // the company file's "N" as well.
  const std::vector<RefusedName> cases = {
      {"no name", "", kBadFileNumber},
      {"no file name after the drive", "B:", kBadFileNumber},
      {"a leading dot", ".DEMO", kBadFileNumber},
      {"a dot after nine characters", "ABCDEFGHI.X", kBadFileNumber},
      {"a second dot", "DEMO.X.Y", kBadFileNumber},
      {"a colon after no drive letter", "AB:DEMO", kBadFileNumber},
      {"a colon after Z", "Z:DEMO", kBadFileNumber},
      {"a chart name longer than the folder takes", std::string(255, 'D'), kBadFileNumber},
      {"the console", "CON", kDevice},
      {"a device in lower case with an extension", "com1.dat", kDevice},
      {"a device with a colon", "LPT2:", kDevice},
      {"the spool as the journal", "LPT1.PRN", kDevice},
      {"the spool as the company file", "LPT1.PR", kDevice},
      {"a folder where a file goes", "DEMO", kBadFileNumber,
       [](const LedgerFolder& folder) {
         writeLedger(folder, "DEMO");
         std::filesystem::remove(folder.file("DEMON"));
         // The journal and the chart are still good files, so the refusal can only come from the
         // folder in the company file's place.
         std::filesystem::create_directory(folder.file("DEMON"));
       }},
      {"the journal is another ledger's chart", "DEMOA", kOtherLedger,
       [](const LedgerFolder& folder) { writeLedger(folder, "DEMO"); }},
      {"the journal is the chart of a ledger whose company file is gone", "DEMOA", kOtherLedger,
       [](const LedgerFolder& folder) {
         writeLedger(folder, "DEMO");
         // The journal and chart that are left must be enough to know DEMO as a ledger.
         std::filesystem::remove(folder.file("DEMON"));
       }},
      {"the journal is the company file of a ledger whose chart is gone", "DEMON", kOtherLedger,
       [](const LedgerFolder& folder) {
         writeLedger(folder, "DEMO");
         std::filesystem::remove(folder.file("DEMOA"));
       }},
      {"the chart is another ledger's journal", "DEMO", kOtherLedger,
       [](const LedgerFolder& folder) { writeLedger(folder, "DEMOA"); }},
      {"the company file is another ledger's journal", "DEMO", kOtherLedger,
       [](const LedgerFolder& folder) { writeLedger(folder, "DEMON"); }},
      {"the chart is a link to the spool", "PRINT", kSpool,
       [](const LedgerFolder& folder) {
         folder.write("LPT1.PRN", "PRINTED\r\n");
         // The base name PRINT looks harmless; it is the chart's name, PRINTA, that leads to the
         // spool.
         std::filesystem::create_symlink("LPT1.PRN", folder.file("PRINTA"));
       }},
      {"the chart is a link that leads nowhere", "DEMO", kBadFileNumber,
       [](const LedgerFolder& folder) {
         // The link exists but its target does not. Opening it to create a file would make
         // NOWHERE, which the comparison of the folder would show.
         std::filesystem::create_symlink("NOWHERE", folder.file("DEMOA"));
       }},
      {"the journal is a hard link to another ledger's chart", "X", kOtherLedger,
       [](const LedgerFolder& folder) {
         writeLedger(folder, "DEMO");
         // X has nothing in common with DEMOA by name, and a hard link has no target to follow, so
         // only the identity of the file on disk gives it away.
         std::filesystem::create_hard_link(folder.file("DEMOA"), folder.file("X"));
       }},
      {"the company file is a hard link to the journal", "DEMO", kSharedFile,
       [](const LedgerFolder& folder) {
         folder.write("DEMO", "");
         std::filesystem::create_hard_link(folder.file("DEMO"), folder.file("DEMON"));
       }},
      {"the journal is a link to the spool in another folder", "PRINT", kSpool,
       [](const LedgerFolder& folder) {
         folder.write("LPT1.PRN", "PRINTED\r\n");
         std::filesystem::create_directory(folder.file("SUB"));
         // A relative target is taken from the link's own folder. PRINT leads to SUB/P, and from
         // SUB the path ../LPT1.PRN leads back to the spool; taken from the working folder it
         // would miss it.
         std::filesystem::create_symlink("../LPT1.PRN", folder.file("SUB/P"));
         std::filesystem::create_symlink("SUB/P", folder.file("PRINT"));
       }},
      {"the chart is a link to the journal", "DEMO", kSharedFile,
       [](const LedgerFolder& folder) {
         folder.write("DEMO", "");
         std::filesystem::create_symlink(folder.file("DEMO"), folder.file("DEMOA"));
       }},
  };
  for (const RefusedName& c : cases) {
    SCOPED_TRACE(c.label);
    LedgerFolder folder;
    if (c.prepare != nullptr) c.prepare(folder);
    // Taken after `prepare`, so that any difference at the end is the program's doing.
    const auto before = folder.allFiles();

    // Declared after `folder` and so destroyed before it: the process has left the folder by the
    // time the LedgerFolder goes.
    const InFolder in(folder);
    // The "10" leaves the menu, so a name wrongly accepted ends with status 0 and fails the check
    // below.
    ProgramRun run = runProgramWith(startUpKeys(c.typed) + "10\n");

    // "Bad file number" is a fatal stop; the refusals with messages of their
    // own have a status of their own.
    EXPECT_EQ(run.outcome.exitStatus,
              c.lastWords == kBadFileNumber ? kFatalStopStatus : kLedgerRefusedStatus);
    EXPECT_EQ(run.outcome.lastWords.substr(0, c.lastWords.size()), c.lastWords);
    EXPECT_EQ(folder.allFiles(), before);
  }
}

TEST(BaseNameRule, ADriveLetterNamesTheWorkingFolder) {
  LedgerFolder folder;
  const InFolder in(folder);
  ProgramRun run = runProgramWith(startUpKeys("B:DEMO") + "10\n");
  EXPECT_EQ(run.outcome.exitStatus, 0) << run.outcome.lastWords;
  // The drive letter is dropped from all three names, and a run that only exits leaves no history
  // file.
  EXPECT_EQ(folder.allFiles(),
            (std::map<std::string, std::string>{{"DEMO", ""}, {"DEMOA", ""}, {"DEMON", ""}}));
}

TEST(BaseNameRule, TheNamesOfAcceptedAndRefusedBaseNames) {
  LedgerFolder folder;
  const std::string at = folder.path() + "/";
  // The spool has a name of its own here and is passed to ledgerFileNames, so the refusals must
  // follow the path given, not a fixed name.
  folder.write("SPOOL", "");
  std::filesystem::create_symlink(folder.file("SPOOL"), folder.file("PRINTA"));
  struct Case {
    std::string baseName;
    BaseNameRefusal refusal;
    std::string journal;
  };
  // ".history.txt" is 12 characters, so a base of 243 gives a history name of 255, the usual limit
  // for a file name, and 244 goes past it. PRINTA is refused as a journal, PRINT because of its
  // chart. A refused name has to leave the journal's name empty.
  const std::vector<Case> cases = {
      {at + "DEMO", BaseNameRefusal::kNone, at + "DEMO"},
      {"B:" + at + "DEMO", BaseNameRefusal::kNone, at + "DEMO"},
      {"y:" + at + "DEMO", BaseNameRefusal::kNone, at + "DEMO"},
      {at + "ABCDEFGH.XYZ", BaseNameRefusal::kNone, at + "ABCDEFGH.XYZ"},
      {at + "CONSOLE", BaseNameRefusal::kNone, at + "CONSOLE"},
      // The longest name whose history's name fits the folder.
      {at + std::string(243, 'D'), BaseNameRefusal::kNone, at + std::string(243, 'D')},
      {at + std::string(244, 'D'), BaseNameRefusal::kBadFileName, ""},
      {"", BaseNameRefusal::kBadFileName, ""},
      {"B:", BaseNameRefusal::kBadFileName, ""},
      {at + "DE\x01MO", BaseNameRefusal::kBadFileName, ""},
      {at + "DEMO\x7f", BaseNameRefusal::kNone, at + "DEMO\x7f"},
      {"B:" + at + "C:DEMO", BaseNameRefusal::kBadFileName, ""},
      {at + "NUL.", BaseNameRefusal::kDevice, ""},
      {at + "PRINTA", BaseNameRefusal::kPrinterSpool, ""},
      {at + "PRINT", BaseNameRefusal::kPrinterSpool, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baseName);
    const LedgerNames names = ledgerFileNames(c.baseName, folder.file("SPOOL"), systemFileSeam());
    EXPECT_EQ(names.refusal, c.refusal);
    EXPECT_EQ(names.files.journal, c.journal);
    if (c.refusal == BaseNameRefusal::kNone) {
      EXPECT_EQ(names.files.chart, c.journal + "A");
      EXPECT_EQ(names.files.company, c.journal + "N");
      EXPECT_EQ(names.files.history, c.journal + ".history.txt");
    }
  }
}

// The history's name is never a file of a ledger: no base name gives it,
// and one that is no regular file is refused by name. What a history that
// is a link is, is judged once it is held (ledger_identity_test.cc).
TEST(BaseNameRule, TheHistorysName) {
  LedgerFolder folder;
  const std::string at = folder.path() + "/";
  // Each history name has at least two dots, as in "DEMO.history.txt", and a second dot is refused
  // in a base name.
  for (const std::string base : {"DEMO", "ABCDEFGH.XYZ", "D.X", "CONSOLE"}) {
    SCOPED_TRACE(base);
    const std::string history = historyFileName(at + base);
    EXPECT_EQ(history, at + base + ".history.txt");
    // Neither a journal nor, ending in neither "A" nor "N", a chart or company file.
    EXPECT_EQ(ledgerFileNames(history, kDefaultSpoolPath, systemFileSeam()).refusal,
              BaseNameRefusal::kBadFileName);
    EXPECT_NE(history.back(), 'A');
    EXPECT_NE(history.back(), 'N');
  }

  // The ledger itself is in order, so the refusal can only come from the folder that stands under
  // its history's name.
  writeLedger(folder, "M");
  std::filesystem::create_directory(at + "M.history.txt");
  EXPECT_EQ(ledgerFileNames(at + "M", kDefaultSpoolPath, systemFileSeam()).refusal,
            BaseNameRefusal::kBadFileName);
}

}  // namespace
}  // namespace brambledge::testing
