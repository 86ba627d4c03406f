// Every operation that writes a ledger record, each through the history:
// its entries hold exactly the records before and after, and the three
// files hold exactly what the operation writes.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "close/demo_ledger.h"
#include "close_command.h"
#include "common/history_check.h"
#include "common/ledger_history_file.h"
#include "robustness/ledger_fixture.h"
#include "services/forwarding_file_seam.h"
#include "shell/history_entry.h"
#include "support/program_driver.h"
#include "support/tool_runs.h"

namespace brambledge::testing {
namespace {

// One change that a history is expected to hold, in the terms of its entry. The file is 1 for the
// journal, 2 for the chart and 3 for the company file, and records count from 1. An empty before
// stands for a record that did not exist; after is the full 128 bytes that end up in the file.
struct ExpectedChange {
  std::string operation;
  int file;
  int record;
  std::optional<std::string> before;
  std::string after;
};

HistoryBytes historyIn(const LedgerFolder& folder, const std::string& base) {
  return HistoryBytes{folder.read(base + ".history.txt")};
}

// The order journal, chart, company matters: file number n of an entry is found at index n - 1,
// and both applied and newLedgerChanges index by it.
LedgerFileBytes filesIn(const LedgerFolder& folder, const std::string& base) {
  return {folder.read(base), folder.read(base + "A"), folder.read(base + "N")};
}

// The files after the changes, applied over `files` as the record files
// write them.
LedgerFileBytes applied(LedgerFileBytes files, const std::vector<ExpectedChange>& changes) {
  for (const ExpectedChange& change : changes) {
    std::string& file = *files[static_cast<std::size_t>(change.file - 1)];
    const std::size_t start = static_cast<std::size_t>(change.record - 1) * 128;
    // Record 5 starts at (5 - 1) * 128 = 512. On a chart of three records, 384 bytes, the file
    // first grows to 640, which leaves record 4 as 128 zero bytes, and then takes the new record.
    if (file.size() < start + 128) file.resize(start + 128, '\0');
    file.replace(start, 128, change.after);
  }
  return files;
}

// Entry 0 opens the history and names the command, so change i sits at entry i and a history of
// two changes has three entries. A failed ASSERT leaves this function but not the calling test,
// which goes on to its next check.
void expectEntries(const HistoryBytes& history, const std::string& command,
                   const std::vector<ExpectedChange>& expected) {
  ASSERT_EQ(history.cutShort(), 0u);
  ASSERT_EQ(history.entryCount(), expected.size() + 1);
  const std::optional<HistoryEntry> start = parseEntry(history.entry(0));
  ASSERT_TRUE(start && start->isStart());
  EXPECT_EQ(start->command, command);
  std::vector<HistoryEntry> changes;
  for (std::size_t i = 1; i < history.entryCount(); ++i) {
    const std::optional<HistoryEntry> change = parseEntry(history.entry(i));
    ASSERT_TRUE(change) << "entry " << i;
    changes.push_back(*change);
  }
  ASSERT_EQ(changes.size(), expected.size());
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE("change " + std::to_string(i + 1));
    EXPECT_EQ(changes[i].number, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(changes[i].command, command);
    EXPECT_EQ(changes[i].operation, expected[i].operation);
    EXPECT_EQ(changes[i].fileNumber, expected[i].file);
    EXPECT_EQ(changes[i].recordNumber, expected[i].record);
    // Both sides are optional: for a new record the entry has to lack a before altogether, and an
    // empty text would not match.
    EXPECT_EQ(changes[i].before, expected[i].before);
    EXPECT_EQ(changes[i].after, expected[i].after);
  }
}

std::string withZeros(std::string record) {
  record.resize(128, '\0');
  return record;
}

// Each case goes through two ledgers. The first runs the keys and compares entries and files with
// the table. The second starts from the same small ledger but with the first one's history, so it
// tests the writing of committed changes and then further entries on top.
TEST(HistoryWrites, EveryOperationOfTheProgramRecordsWhatItOverwrites) {
  const std::string company = smallCompany();
  // The changes stand in the order of their entries: a journal entry saves the raised transaction
  // count in the company record before the transaction itself. Establishing writes over the
  // accounts from record 1 on, so 10 and 20 become 30 and 40, while account 50, entered as record
  // 5 of a chart of three, has no before.
  const struct {
    const char* label;
    std::string keys;
    std::vector<ExpectedChange> changes;
  } cases[] = {
      {"journal entry and its transaction count",
       "1\n02/02/83\nSUPPLIES\n40.25\n10\n20\nY\nE\n10\n",
       {{"transaction-count", 3, 1, company, companyRecord("ACME SUPPLY", " 4")},
        {"journal-entry", 1, 4, std::nullopt,
         journalRecord("02/02/83", "SUPPLIES", "40.25", "10", "20")}}},
      {"journal correction",
       "3\n2\nY\n*\nCHANGED\n*\n*\n*\nY\nN\n10\n",
       {{"journal-correction", 1, 2, journalRecord("01/04/83", "CASH SALE", "125.50", "10", "30"),
         journalRecord("01/04/83", "CHANGED", "125.50", "10", "30")}}},
      {"establishing a company name and two accounts",
       "6\nNEW NAME\n30\nRENT\nE\nY\n40\nSALES\nR\nY\nE\n10\n",
       {{"establishing", 3, 1, company, companyRecord("NEW NAME", " 3")},
        {"establishing", 2, 1, accountRecord("10", "CASH", "A"), accountRecord("30", "RENT", "E")},
        {"establishing", 2, 2, accountRecord("20", "CAPITAL", "C"),
         accountRecord("40", "SALES", "R")}}},
      {"changing an account and adding one past the end",
       "8\n2\nN\n25\nCAPITAL STOCK\nC\n\nY\n5\nN\n50\nCASH\nA\n\nN\n10\n",
       {{"account-change", 2, 2, accountRecord("20", "CAPITAL", "C"),
         accountRecord("25", "CAPITAL STOCK", "C")},
        {"account-addition", 2, 5, std::nullopt, accountRecord("50", "CASH", "A")}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LedgerFolder folder;
    const LedgerFiles fixture = writeSmallLedger(folder);
    const ProgramRun run = runProgramWith(startUpKeys(folder.base()) + c.keys);
    ASSERT_EQ(run.outcome.exitStatus, 0) << run.transcriptText();

    const HistoryBytes history = historyIn(folder, "L");
    expectEntries(history, "brambledge", c.changes);
    const LedgerFileBytes before = {fixture.at("L"), fixture.at("LA"), fixture.at("LN")};
    // The expected files are built from the table and the fixture, not from the history, so
    // entries and files are checked independently; historyFindings then checks the two against
    // each other.
    EXPECT_EQ(filesIn(folder, "L"), applied(before, c.changes));
    EXPECT_TRUE(historyFindings(history, filesIn(folder, "L")).empty());

    // Beside files that lack its changes, as a crash after their commit
    // leaves them, the opening writes them from the history; the operation
    // then appends its own entries.
    LedgerFolder again;
    writeSmallLedger(again);
    again.write("L.history.txt", history.bytes);
    const ProgramRun second = runProgramWith(startUpKeys(again.base()) + "10\n");
    ASSERT_EQ(second.outcome.exitStatus, 0);
    EXPECT_EQ(filesIn(again, "L"), filesIn(folder, "L"));
    const ProgramRun third = runProgramWith(startUpKeys(again.base()) + c.keys);
    ASSERT_EQ(third.outcome.exitStatus, 0);
    // One start entry, the changes of the first run and as many again: two changes give 5 entries.
    // The repeated correction counts too, although it puts CHANGED over CHANGED and alters no
    // byte.
    EXPECT_EQ(historyIn(again, "L").entryCount(), 2 * c.changes.size() + 1);
    EXPECT_TRUE(historyFindings(historyIn(again, "L"), filesIn(again, "L")).empty());
  }
}

// Every record of a new ledger, in the order written, made by `command`.
std::vector<ExpectedChange> newLedgerChanges(const LedgerFileBytes& files,
                                             const std::string& operation) {
  std::vector<ExpectedChange> changes;
  // A new ledger's entries come in the order chart, journal, company, and expectEntries compares
  // by place, so this order must be that of the writer.
  for (const int file : {2, 1, 3}) {
    const std::string& bytes = *files[static_cast<std::size_t>(file - 1)];
    for (std::size_t at = 0; at < bytes.size(); at += 128) {
      changes.push_back({operation, file, static_cast<int>(at / 128) + 1, std::nullopt,
                         withZeros(bytes.substr(at, 128))});
    }
  }
  return changes;
}

TEST(HistoryWrites, TheNewLedgersOfCloseAndSampleBeginTheirHistories) {
  LedgerFolder folder;
  ASSERT_NO_FATAL_FAILURE(writeDemo(folder));
  const LedgerFileBytes demo = filesIn(folder, "DEMO");
  expectEntries(historyIn(folder, "DEMO"), "brambledge-sample", newLedgerChanges(demo, "sample"));
  EXPECT_TRUE(historyFindings(historyIn(folder, "DEMO"), demo).empty());

  CloseOptions options;
  options.oldBase = folder.base("DEMO");
  options.newBase = folder.base("NEXT");
  options.retained = "30";
  std::vector<std::string> uncarried;
  closeLedger(options, systemFileSeam(), uncarried);
  const LedgerFileBytes next = filesIn(folder, "NEXT");
  expectEntries(historyIn(folder, "NEXT"), "brambledge-close", newLedgerChanges(next, "close"));
  EXPECT_TRUE(historyFindings(historyIn(folder, "NEXT"), next).empty());
  // The old ledger is only read.
  EXPECT_EQ(filesIn(folder, "DEMO"), demo);
  const HistoryBytes old = historyIn(folder, "DEMO");
  // The journal and chart records have an entry each; the company record and the start entry make
  // up the + 2. Counted after the close, it shows that closing added nothing to the old history.
  EXPECT_EQ(old.entryCount(), demo[0]->size() / 128 + demo[1]->size() / 128 + 2);
  // The new history begins with the old one's head: the years form one
  // chain, which --verify of the new ledger shows.
  const std::optional<HistoryEntry> last = parseEntry(old.entry(old.entryCount() - 1));
  ASSERT_TRUE(last);
  const std::string head = std::to_string(last->number) + ":" + last->digest;
  // The start entry of the new history carries the old head as number, colon and digest, the same
  // text that --head prints below.
  EXPECT_EQ(parseEntry(historyIn(folder, "NEXT").entry(0))->follows, head);
  const CommandResult verified =
      runCommand({BRAMBLEDGE_HISTORY_PROGRAM, "--verify", folder.base("NEXT")});
  EXPECT_EQ(verified.status, 0);
  EXPECT_EQ(verified.out.substr(0, verified.out.find('\n')),
            "the history follows on from change " + std::to_string(last->number) +
                " of the ledger it was closed from, whose digest is " + last->digest);
  EXPECT_EQ(runCommand({BRAMBLEDGE_HISTORY_PROGRAM, "--head", folder.base("DEMO")}).out,
            head + "\n");
}

}  // namespace
}  // namespace brambledge::testing

namespace brambledge::testing {
namespace {

// A disk that fills part way through a write of more than one record: the
// history's entries, never a record.
class FillingSeam final : public ForwardingFileSeam {
 public:
  FillingSeam() : ForwardingFileSeam(systemFileSeam()) {}
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    if (count <= 128) return ForwardingFileSeam::pwrite(fd, buffer, count, offset);
    // Writes of more than 128 bytes fail from the second on, since filled_ is never set back: the
    // writer gets a short count first and the error only when it comes for the rest.
    if (filled_) {
      errno = ENOSPC;
      return -1;
    }
    filled_ = true;
    // Passes on 300 bytes and returns that short count, as a disk does with its last room; the
    // buffer has to hold at least that many.
    return ForwardingFileSeam::pwrite(fd, buffer, 300, offset);
  }

 private:
  bool filled_ = false;
};

// The part of a save's entries that a full disk took is taken away again:
// the history ends in whole entries, and nothing reads as a crash's cut.
TEST(HistoryWrites, ADiskFullInTheEntriesLeavesNoEntryCutShort) {
  LedgerFolder folder;
  writeSmallLedger(folder);
  ASSERT_EQ(runProgramWith(startUpKeys(folder.base()) + "6\nNEW NAME\nE\n10\n").outcome.exitStatus,
            0);
  const std::string whole = folder.read("L.history.txt");
  FillingSeam seam;
  const ProgramRun run = runProgramWith(
      startUpKeys(folder.base()) + "1\n02/02/83\nSUPPLIES\n40.25\n10\n20\nY\nE\n10\n", seam);
  EXPECT_EQ(run.outcome.exitStatus, 1);
  EXPECT_NE(run.outcome.lastWords.find("Disk full"), std::string::npos) << run.outcome.lastWords;
  EXPECT_EQ(folder.read("L.history.txt"), whole);
  // Since the history lacks the failed save, agreement here means that neither its transaction
  // count nor its record reached the files.
  EXPECT_TRUE(historyFindings(historyIn(folder, "L"), filesIn(folder, "L")).empty());
}

}  // namespace
}  // namespace brambledge::testing
