// brambledge-check as built, on ledgers written byte by byte: one with every
// finding planted, one record each; the sample ledger; the folder form; and
// the ledgers it refuses to check.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "check/planted_ledger.h"
#include "companion/restricted_run.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

// Runs the built checker with a test's folder as its working folder and compares its exit status,
// standard output and standard error with exact text. Each test first writes its ledger files, by
// hand or with the sample program, and some then damage or lock them. The statuses expected are 0
// for no findings, 1 for findings, 2 for arguments it does not take and 3 when a ledger could not
// be checked. Ledgers are named by base name alone, so the names in the messages carry no folder
// path.
RestrictedRun check(const LedgerFolder& folder, const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {BRAMBLEDGE_CHECK_PROGRAM};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runRestricted(command, folder.path(), {});
}

// Splits at newlines, and a newline at the end adds no empty last line: "a\nb\n" gives "a" and
// "b", and an empty text gives no lines at all.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    // Without a last newline, end is npos and the length far too large; substr cuts it to what is
    // left of the text.
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The order of the lines is part of what is checked: journal, chart, company record, then the
// files and the history, the balance sheet and the count. The balance figures follow from the
// planted records: cash is 1000.00 + 12.50 - 10.00 - 10.00 - 5.00 - 7.00 - 3.00 = 977.50, while
// capital of 1000.00 plus sales of 112.50 less rent of 28.00 is 1084.50. The gap of 107.00 is the
// 100.00 to account 9 and the 7.00 to account -5. A record planted or changed in
// writePlantedLedger must be followed through here.
TEST(CheckCommand, EveryPlantedFindingIsNamedByItsRecord) {
  LedgerFolder folder;
  writePlantedLedger(folder);
  const RestrictedRun run = check(folder, {"BAD"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> expected = {
      "BAD: transaction 2: the debit account \"9\" is not in the chart: no report shows its 100.00",
      "BAD: transaction 3: the amount \"$300\" is no number: the program reads it as 0.00",
      "BAD: transaction 4: the amount \"12.5O\" has text after its number: the program reads it "
      "as 12.50",
      "BAD: transaction 5: the amount \"1E39\" is beyond the number range: every listing and "
      "report stops at it with \"Overflow\"",
      "BAD: transaction 6: the date \"02/30/83\" is no date of the calendar",
      "BAD: transaction 7: the date \"1/1/2070\" is 2070-01-01, a year that two digits do not "
      "give back",
      "BAD: transaction 8: the description \"COFFEE\u2022\" holds the control byte 0x07",
      "BAD: transaction 9: the debit account \"-5\" is outside the accounts 0 to 110 that the "
      "totals hold: the summary and the statements leave its 7.00 out",
      "BAD: transaction 10: the credit account \"1X\" is no account number as typed: the program "
      "reads it as 1",
      "BAD: account record 7: the account number \"60\" is also that of account record 6: the "
      "reports give both accounts the same totals",
      "BAD: account record 8: the account number \"-5\" is outside 0 to 110, the accounts the "
      "totals hold: the summary and the statements leave the account out",
      "BAD: account record 9: the type \"X\" is none of A, L, C, R, E: no statement lists the "
      "account",
      "BAD: account record 10: the name \"PET\u263ATY CASH\" holds the control byte 0x01",
      "BAD: account record 11: the account number \"AB\" is no number: the program reads it as 0",
      "BAD: company record: the last transaction number \"11\" is not the 10 whole records of the "
      "journal",
      "BAD: files: the journal ends in a record cut short, 57 of its 128 bytes: the program does "
      "not count it as a transaction",
      "BAD: history: entry 0: not a history entry: the history was changed outside the program",
      "BAD: files: \"BAD~QWERTA\" was left by a command that was stopped while writing",
      "BAD: files: \"BAD~import~a1B2c3\" was left by a command that was stopped while writing",
      "BAD: files: the balance sheet, leaving out transaction 5, which stops the reports, is "
      "107.00 out of balance (total assets 977.50, liabilities plus capital 1084.50): "
      "transaction 2 (100.00 to account 9, not in the chart), transaction 9 (7.00 to account "
      "-5, outside the totals)",
      "20 findings in BAD",
  };
  const std::vector<std::string> lines = linesOf(run.out);
  // Runs to the longer of the two lists, so a line missing or one too many shows up against
  // "(none)" with its number, instead of ending the comparison early.
  for (std::size_t i = 0; i < std::max(lines.size(), expected.size()); ++i) {
    EXPECT_EQ(i < lines.size() ? lines[i] : "(none)", i < expected.size() ? expected[i] : "(none)")
        << "line " << i + 1;
  }
  // --quiet: the findings alone.
  const RestrictedRun quiet = check(folder, {"--quiet", "BAD"});
  EXPECT_EQ(quiet.status, 1);
  // The last expected line is the count, which --quiet leaves out while the exit status stays 1.
  EXPECT_EQ(linesOf(quiet.out), std::vector<std::string>(expected.begin(), expected.end() - 1));
}

// The sample program, given no name, writes the ledger DEMO. With -q even the line "no findings"
// is gone, so the exit status alone tells the result.
TEST(CheckCommand, TheSampleLedgerPasses) {
  LedgerFolder folder;
  ASSERT_EQ(runRestricted({BRAMBLEDGE_SAMPLE_PROGRAM}, folder.path(), {}).status, 0);
  const RestrictedRun run = check(folder, {"DEMO"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "no findings in DEMO\n");
  EXPECT_EQ(check(folder, {"-q", "DEMO"}).out, "");
  // Every drive is the working folder, as the program has it.
  EXPECT_EQ(check(folder, {"B:DEMO"}).out, "no findings in DEMO\n");
}

// A save the program made whose records a crash kept from the files: the
// history's notes, shown and counted, but nothing found.
TEST(CheckCommand, ACrashsMarksInTheHistoryAreNotesNotFindings) {
  LedgerFolder folder;
  ASSERT_EQ(runRestricted({BRAMBLEDGE_SAMPLE_PROGRAM}, folder.path(), {}).status, 0);
  // Both files are kept as they were before the save. Writing them back later, with the history
  // left alone, gives the state of a crash between the history and the files.
  const std::string company = folder.read("DEMON");
  const std::string journal = folder.read("DEMO");
  // The shell feeds the program its keys through a pipe; the program's path is passed as "$0", so
  // it needs no quoting inside the script. The keys add one transaction, 10 from account 1 to 40.
  const RestrictedRun saved = runRestricted(
      {"/bin/sh", "-c",
       "printf '\\nDEMO\\n04/01/83\\n1\\n04/01/83\\nSEEDS\\n10\\n1\\n40\\nY\\nE\\n10\\n' | "
       "\"$0\" > /dev/null",
       BRAMBLEDGE_PROGRAM},
      folder.path(), {});
  ASSERT_EQ(saved.status, 0) << saved.err;
  // Proves that the transaction was really saved, one record of 128 bytes; otherwise putting the
  // old files back would change nothing and the test would prove little.
  ASSERT_EQ(folder.read("DEMO").size(), journal.size() + 128);
  folder.write("DEMO", journal);
  folder.write("DEMON", company);
  const RestrictedRun run = check(folder, {"DEMO"});
  // Notes leave the status at 0. The one transaction gave two changes, the company record and then
  // the journal record, and the later one is listed first.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "DEMO: history: change 86 (journal record 63) is saved in the history but not yet in "
            "its file (a crash came between): the program writes it at its next opening\n"
            "DEMO: history: change 85 (company record 1) is saved in the history but not yet in "
            "its file (a crash came between): the program writes it at its next opening\n"
            "2 notes in DEMO\n");
}

// Without a base name: every ledger of the folder in name order, then what
// stands of a ledger that is not there.
TEST(CheckCommand, TheFolderFormChecksEveryLedgerThere) {
  LedgerFolder folder;
  ASSERT_EQ(runRestricted({BRAMBLEDGE_SAMPLE_PROGRAM, "GOOD"}, folder.path(), {}).status, 0);
  // Account 41 is not in plainChart, so this one posting gives two findings: the side that no
  // report shows and the balance sheet that is 100.00 out.
  folder.write("BAD", transaction("01/04/83", "SALE ON ACCOUNT", "100.00", "1", "41"));
  folder.write("BADA", plainChart());
  // The company record counts the one journal record, so BAD has no further finding from it.
  folder.write("BADN", company("GARDEN SHOP", " 1"));
  folder.write("NEW~ABCDEA", "");
  // A run stopped between its renames: its temporary journal and company
  // file are left files of NEW, not a ledger of their own.
  folder.write("NEW~FGHIJ", transaction("01/04/83", "SALE", "100.00", "1", "40"));
  folder.write("NEW~FGHIJN", company("GARDEN SHOP", " 1"));
  // What the program refuses to open: a chart and a company file without
  // their journal, a history without its ledger.
  folder.write("GONEA", plainChart());
  folder.write("GONEN", company("GARDEN SHOP", " 0"));
  folder.write("OLD.history.txt", "");
  // With no arguments the checker finds the ledgers itself. GOOD has no line of its own but is
  // named in the count, and GONE, NEW and OLD get their place there though they are no whole
  // ledgers.
  const RestrictedRun run = check(folder, {});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "BAD: transaction 1: the credit account \"41\" is not in the chart: no report shows "
            "its 100.00\n"
            "BAD: files: the balance sheet is 100.00 out of balance (total assets 100.00, "
            "liabilities plus capital 0.00): transaction 1 (100.00 to account 41, not in the "
            "chart)\n"
            "GONE: files: the journal \"GONE\" is missing beside its chart and company file: "
            "the program refuses the ledger\n"
            "NEW: files: \"NEW~ABCDEA\" was left by a command that was stopped while writing\n"
            "NEW: files: \"NEW~FGHIJ\" was left by a command that was stopped while writing\n"
            "NEW: files: \"NEW~FGHIJN\" was left by a command that was stopped while writing\n"
            "OLD: files: \"OLD.history.txt\" stands without its ledger's files: the program "
            "refuses a new ledger of that name\n"
            "2 findings in BAD, none in GOOD, 1 finding in GONE, 3 findings in NEW, 1 finding in "
            "OLD\n");
}

// A history that is a link leading nowhere is no history to check, but the
// program refuses the ledger for it.
TEST(CheckCommand, AHistoryLinkThatLeadsNowhereIsAFinding) {
  LedgerFolder folder;
  ASSERT_EQ(runRestricted({BRAMBLEDGE_SAMPLE_PROGRAM}, folder.path(), {}).status, 0);
  ASSERT_EQ(::unlink(folder.file("DEMO.history.txt").c_str()), 0);
  // The target "nowhere" does not exist in the folder, so opening the history would fail as if
  // there were none; the link itself has to be looked at to tell the two apart.
  ASSERT_EQ(::symlink("nowhere", folder.file("DEMO.history.txt").c_str()), 0);
  const RestrictedRun run = check(folder, {"DEMO"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "DEMO: files: the history \"DEMO.history.txt\" is a link that leads nowhere: the "
            "program refuses the ledger\n"
            "1 finding in DEMO\n");
}

TEST(CheckCommand, ALedgerThatCannotBeCheckedIsSaidOnStandardError) {
  LedgerFolder folder;
  ASSERT_EQ(runRestricted({BRAMBLEDGE_SAMPLE_PROGRAM}, folder.path(), {}).status, 0);
  // A missing ledger does not stop the run: DEMO after it is still checked and has no findings,
  // yet the status is 3 because one ledger was not checked.
  const RestrictedRun missing = check(folder, {"NONE", "DEMO"});
  EXPECT_EQ(missing.status, 3);
  EXPECT_EQ(missing.err, "brambledge-check: no ledger \"NONE\": the file \"NONE\" is missing\n");
  EXPECT_EQ(missing.out, "NONE not checked, none in DEMO\n");

  // The program holds its ledger's journal locked exclusive while it runs.
  const int journal = ::open(folder.file("DEMO").c_str(), O_RDONLY | O_CLOEXEC);
  // A flock belongs to the open file, so it stands against the checker's own open of the journal.
  // It has to be held until the checker has ended, which is why the close follows the run.
  ASSERT_EQ(::flock(journal, LOCK_EX), 0);
  const RestrictedRun inUse = check(folder, {"DEMO"});
  ::close(journal);
  EXPECT_EQ(inUse.status, 3);
  EXPECT_EQ(inUse.err,
            "brambledge-check: the ledger \"DEMO\" is open in Brambledge: try again once the "
            "program has ended\n");

  LedgerFolder empty;
  // An empty folder is status 3, not 0, so that a run in the wrong folder does not pass for one
  // without findings.
  const RestrictedRun none = check(empty, {});
  EXPECT_EQ(none.status, 3);
  EXPECT_EQ(none.err, "brambledge-check: no ledger in the working folder\n");

  // An empty base name and an unknown option are both refused as arguments, with a status of their
  // own, before DEMO or any other ledger is named.
  EXPECT_EQ(check(folder, {""}).status, 2);
  EXPECT_EQ(check(folder, {"--bogus"}).status, 2);
}

}  // namespace
}  // namespace brambledge::testing
