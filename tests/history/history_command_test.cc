// brambledge-history on ledgers the program wrote: --verify on a clean
// history, after a plain write and after a crash's cut; the undo and its
// refusals; the ledger before a change.
#include "history_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/command_error.h"
#include "history_list.h"
#include "history_options.h"
#include "robustness/ledger_fixture.h"
#include "shell/ledger_lock.h"
#include "support/program_driver.h"
#include "support/shell_quoted.h"

namespace brambledge::testing {
namespace {

// The command run in-process on its arguments after the name.
HistoryResult history(const std::vector<std::string>& arguments) {
  return runHistory(readHistoryOptions(readCommandLine(arguments, historyCommandOptions())),
                    systemFileSeam());
}

std::string historyError(const std::vector<std::string>& arguments) {
  try {
    history(arguments);
  } catch (const CommandError& error) {
    return error.what();
  }
  return "";
}

// The small ledger "L" after a correction of transaction 2's description
// (change 1), a second of its amount (change 2) and the company name set
// by establishing, which also writes account 1 (changes 3 and 4).
LedgerFiles writeChangedLedger(const LedgerFolder& folder) {
  const LedgerFiles original = writeSmallLedger(folder);
  const ProgramRun run =
      runProgramWith(startUpKeys(folder.base()) +
                     "3\n2\nY\n*\nCHANGED\n*\n*\n*\nY\nY\n2\nY\n*\n*\n77\n*\n*\nY\nN\n"
                     "6\nNEW NAME\n10\nCASH\nA\nY\nE\n10\n");
  EXPECT_EQ(run.outcome.exitStatus, 0) << run.transcriptText();
  return original;
}

TEST(HistoryVerify, ACleanHistory) {
  LedgerFolder folder;
  writeChangedLedger(folder);
  const HistoryResult clean = history({"--verify", folder.base()});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.text,
            "the history of \"" + folder.base() + "\" is whole and its files agree: 4 changes\n");
}

TEST(HistoryVerify, ALedgerWithoutAHistoryAndOneChangedBeforeItsHistory) {
  LedgerFolder folder;
  writeSmallLedger(folder);
  EXPECT_EQ(history({"--verify", folder.base()}).text,
            "\"" + folder.base() + "\" has no history yet: nothing to check\n");
  EXPECT_EQ(history({folder.base()}).text, "");
  // Changed while there was no history: the history begins with the files
  // as they then stood, so it has nothing to say about it.
  std::string journal = folder.read("L");
  journal[8] = 'Z';
  folder.write("L", journal);
  writeChangedLedger(folder);
  EXPECT_EQ(history({"--verify", folder.base()}).status, 0);
}

TEST(HistoryList, LinesInTheLedgersTermsAndTheFilters) {
  LedgerFolder folder;
  writeChangedLedger(folder);
  const std::string all = history({folder.base()}).text;
  const std::string time = all.substr(3, 16);
  EXPECT_EQ(all, "1  " + time +
                     "  journal correction  transaction 2  DESCRIPTION \"CASH SALE\" -> CHANGED\n" +
                     "2  " + time + "  journal correction  transaction 2  AMOUNT 125.50 -> 77\n" +
                     "3  " + time +
                     "  establishing  company record  COMPANY \"ACME SUPPLY\" -> \"NEW NAME\"\n" +
                     "4  " + time + "  establishing  account 1  no byte changed\n");
  EXPECT_EQ(history({"--transaction", "2", folder.base()}).text.size(), all.find("\n3  ") + 1);
  EXPECT_EQ(history({"-a", "1", folder.base()}).text, all.substr(all.find("\n4  ") + 1));
  EXPECT_EQ(history({"--since", "9999-01-01", folder.base()}).text, "");
  EXPECT_EQ(history({"--since", "2000-01-01", folder.base()}).text, all);
}

TEST(HistoryList, AnImportsRecordUnderTheWordImportWithoutItsSource) {
  HistoryEntry change;
  change.number = 85;
  change.time = "2026-12-26T06:10:00Z";
  change.operation = std::string(kImportRecordPrefix) + std::string(64, 'a');
  change.fileNumber = kJournalFile;
  change.recordNumber = 63;
  change.after = journalRecord("04/01/83", "COUNTER SALES", "1302.40", "1", "40");
  EXPECT_EQ(changeLine(change),
            "85  2026-12-26 06:10  import  transaction 63 (new)  DATE 04/01/83  "
            "DESCRIPTION \"COUNTER SALES\"  AMOUNT 1302.40  DEBIT 1  CREDIT 40");
}

TEST(HistoryUndo, ARoundTripAndItsRefusals) {
  LedgerFolder folder;
  const LedgerFiles original = writeChangedLedger(folder);
  const LedgerFiles changed = ledgerOnDisk(folder);

  EXPECT_EQ(historyError({"--undo", "1", folder.base()}),
            "change 2 changed record 2 of the journal file after change 1: give --force to undo it "
            "all the same");
  EXPECT_EQ(historyError({"--undo", "9", folder.base()}),
            "there is no change 9: the history holds changes 1 to 4");
  {
    LedgerLock program(LockMode::kExclusive, systemFileSeam());
    ASSERT_EQ(program.acquire(fileNamesOf(folder.base())), LedgerLock::Result::kHeld);
    EXPECT_EQ(
        historyError({"--undo", "3", folder.base()}),
        "the ledger \"" + folder.base() +
            "\" is open in Brambledge: try again once the program has ended; nothing is undone");
    // Nor is it read while the program may be writing it.
    EXPECT_EQ(
        historyError({"--verify", folder.base()}),
        "the ledger \"" + folder.base() +
            "\" is open in Brambledge: try again once the program has ended; nothing is checked");
  }
  // A journal cut short outside the program: record 2 is not put back
  // past its end.
  folder.write("L", changed.at("L").substr(0, kRecordLength));
  EXPECT_EQ(historyError({"--undo", "2", folder.base()}),
            "the journal file is cut short: records 2 to 3, which the history holds, are missing; "
            "nothing is undone");
  EXPECT_EQ(folder.read("L").size(), std::size_t{kRecordLength});
  folder.write("L", changed.at("L"));
  EXPECT_EQ(ledgerOnDisk(folder), changed);

  // Undoing the company name, then the two corrections newest first, gives
  // the files as they were; each undo is a change of its own, so the first
  // correction's undo comes after a later change of its record.
  EXPECT_EQ(history({"--undo", "3", folder.base()}).text,
            "change 3 undone: record 1 of the company file is as it stood before it\n");
  history({"--undo", "2", folder.base()});
  history({"--undo", "1", "--force", folder.base()});
  EXPECT_EQ(ledgerOnDisk(folder), original);
  const std::string list = history({folder.base()}).text;
  EXPECT_NE(list.find("\n7  "), std::string::npos);
  EXPECT_NE(list.find("undo  transaction 2  DESCRIPTION CHANGED -> \"CASH SALE\""),
            std::string::npos)
      << list;
  EXPECT_EQ(history({"--verify", folder.base()}).status, 0);
}

// Through a link or a second name the history could be another ledger's:
// its entries would be read, and the undo's added to it.
TEST(HistoryUndo, AHistoryThatIsALinkOrHasASecondNameIsRefused) {
  LedgerFolder folder;
  writeChangedLedger(folder);
  const std::string history = folder.base() + ".history.txt";
  const std::string elsewhere = folder.file("elsewhere.txt");
  ASSERT_EQ(std::rename(history.c_str(), elsewhere.c_str()), 0);
  const LedgerFiles changed = ledgerOnDisk(folder);
  const std::string entries = folder.read("elsewhere.txt");
  for (const auto link : {::symlink, ::link}) {
    ASSERT_EQ(link(elsewhere.c_str(), history.c_str()), 0);
    EXPECT_EQ(historyError({"--undo", "3", folder.base()}),
              "THE HISTORY OF THAT LEDGER HAS A SECOND NAME.  USE ANOTHER NAME; nothing is undone");
    EXPECT_EQ(ledgerOnDisk(folder), changed);
    EXPECT_EQ(folder.read("elsewhere.txt"), entries);
    ASSERT_EQ(std::remove(history.c_str()), 0);
  }
}

TEST(HistoryBefore, TheLedgerAsItStoodBeforeAChange) {
  LedgerFolder folder;
  const LedgerFiles original = writeChangedLedger(folder);
  EXPECT_EQ(history({"--before", "1", folder.base(), folder.base("OLD")}).text,
            "the ledger \"" + folder.base("OLD") + "\" is written as \"" + folder.base() +
                "\" stood before change 1\n");
  EXPECT_EQ(folder.read("OLD"), original.at("L"));
  EXPECT_EQ(folder.read("OLDA"), original.at("LA"));
  EXPECT_EQ(folder.read("OLDN"), original.at("LN"));
  EXPECT_EQ(history({"--verify", folder.base("OLD")}).status, 0);

  history({"--before", "3", folder.base(), folder.base("MID")});
  EXPECT_EQ(folder.read("MIDN"), original.at("LN"));
  EXPECT_EQ(folder.read("MID").substr(128, 128),
            journalRecord("01/04/83", "CHANGED", "77", "10", "30"));

  EXPECT_EQ(historyError({"--before", "1", folder.base(), folder.base("OLD")}),
            folder.base("OLD") + " exists already: a ledger is never written over");
  EXPECT_EQ(historyError({"--before", "1", folder.base(), folder.base("LA")}),
            "the ledger \"" + folder.base("LA") +
                "\" cannot be named so: THAT NAME SHARES A FILE WITH ANOTHER LEDGER.  USE ANOTHER "
                "NAME");
}

// The command as installed: the exit statuses.
TEST(HistoryCommand, ExitStatuses) {
  LedgerFolder folder;
  writeChangedLedger(folder);
  const auto status = [&](const std::string& arguments) {
    const std::string line = shellQuoted(BRAMBLEDGE_HISTORY_PROGRAM) + " " + arguments + " " +
                             shellQuoted(folder.base()) + " >/dev/null 2>&1";
    return WEXITSTATUS(std::system(line.c_str()));
  };
  EXPECT_EQ(status("--verify"), 0);
  EXPECT_EQ(status("--undo 1"), 1);
  EXPECT_EQ(status("--undo 1 --verify"), 2);
  EXPECT_EQ(status("--since 2026-13-01"), 2);
  EXPECT_EQ(status("--since 2026-02-30"), 2);
  EXPECT_EQ(status("--since 2024-02-29"), 0);
  folder.write("L.history.txt", folder.read("L.history.txt").substr(0, 704 * 3 + 5));
  EXPECT_EQ(status("--verify"), 1);
}

}  // namespace
}  // namespace brambledge::testing
