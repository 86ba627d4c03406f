// The real program killed with SIGKILL at random moments while it enters a
// stream of transactions. Nothing whose save had completed may be lost, no
// record may be torn, no record may differ from what the history says, and
// the next run must work on what the kill left.
//
// A handful of trials by default; the long run sets the number:
//   BRAMBLEDGE_CRASH_TRIALS=200 build/tests/robustness_tests --gtest_filter=Crash.*
// Each run prints the seed of its kill moments; BRAMBLEDGE_CRASH_SEED=N
// draws the same moments again (the program's own speed still varies).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "common/history_check.h"
#include "robustness/ledger_fixture.h"
#include "robustness/program_process.h"
#include "services/numbers.h"
#include "shell/history_entry.h"
#include "support/tool_runs.h"

namespace brambledge::testing {
namespace {

constexpr int kTransactionsPerRun = 12;
constexpr int kRecordLength = 128;
const std::string kDatePrompt = "ENTER TRANSACTION DATE (EXIT=E)      ";

int trialCount() {
  const char* text = std::getenv("BRAMBLEDGE_CRASH_TRIALS");
  return text == nullptr ? 5 : std::max(1, std::atoi(text));
}

// The seed the environment gives, or a fresh one.
unsigned crashSeed() {
  if (const char* text = std::getenv("BRAMBLEDGE_CRASH_SEED")) {
    return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
  }
  return std::random_device{}();
}

struct Transaction {
  std::string date, description, amount, debit, credit;
  std::string keys() const {
    return date + "\n" + description + "\n" + amount + "\n" + debit + "\n" + credit + "\nY\n";
  }
  std::string record() const { return journalRecord(date, description, amount, debit, credit); }
};

Transaction transaction(int trial, int n) {
  return {"02/" + std::to_string(n % 28 + 1) + "/83",
          "TRIAL " + std::to_string(trial) + " ITEM " + std::to_string(n),
          std::to_string(n * 7 % 500) + "." + std::to_string(n % 10) + "5", n % 2 ? "10" : "30",
          n % 2 ? "20" : "10"};
}

std::string lastTransactionField(int number) {
  std::string field = numberText(number, Precision::kSingle);
  field.resize(4, ' ');
  return field;
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The transactions' keys, from the start-up to the last confirmation; the
// input stays open, so the program waits at the next date prompt.
std::string streamKeys(const LedgerFolder& folder, int trial) {
  std::string keys = startUpKeys(folder.base()) + "1\n";
  for (int n = 1; n <= kTransactionsPerRun; ++n) keys += transaction(trial, n).keys();
  return keys;
}

// How long a whole stream takes, so that the kills fall across all of it.
std::chrono::microseconds streamDuration() {
  LedgerFolder folder;
  writeSmallLedger(folder);
  ProgramProcess program(folder.path());
  const auto start = std::chrono::steady_clock::now();
  program.type(streamKeys(folder, 0));
  while (occurrences(program.output(), kDatePrompt) <= kTransactionsPerRun &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

// What the kill left in the history beside the files: at most the marks of
// a crash in the last entry, a cut or a record not yet written. Counts the
// kills that left each.
void expectHistoryAgrees(const LedgerFolder& folder, const std::string& label, int& cut,
                         int& notWritten) {
  const HistoryBytes history{folder.read("L.history.txt")};
  const LedgerFileBytes files = {folder.read("L"), folder.read("LA"), folder.read("LN")};
  for (const HistoryFinding& finding : historyFindings(history, files)) {
    const bool crashMark = finding.kind == HistoryFinding::Kind::kCutShort ||
                           finding.kind == HistoryFinding::Kind::kNotWritten;
    EXPECT_TRUE(crashMark) << label << ": " << finding.text;
    if (finding.kind == HistoryFinding::Kind::kCutShort) ++cut;
    if (finding.kind == HistoryFinding::Kind::kNotWritten) ++notWritten;
  }
}

// Failures recorded so far in the running test.
int failuresSoFar() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

TEST(Crash, KilledWhileEnteringTransactionsLosesNoCompletedSave) {
  const int trials = trialCount();
  const auto duration = streamDuration();
  const unsigned seed = crashSeed();
  std::printf("BRAMBLEDGE_CRASH_SEED=%u\n", seed);
  SCOPED_TRACE("BRAMBLEDGE_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long long> killAfter(0, duration.count());
  const int base = 3;  // the transactions already in the small ledger
  int survived = 0;
  int betweenTheTwoWrites = 0;
  int entriesCut = 0;
  int entriesNotWritten = 0;
  int afterTheNextRun = 0;

  for (int trial = 1; trial <= trials; ++trial) {
    LedgerFolder folder;
    writeSmallLedger(folder);
    ProgramProcess program(folder.path());
    program.type(streamKeys(folder, trial));
    std::this_thread::sleep_for(std::chrono::microseconds(killAfter(random)));
    program.signal(SIGKILL);
    program.wait();
    const std::string label = "trial " + std::to_string(trial);
    const int failuresBefore = failuresSoFar();

    // The first date prompt comes before any save; each later one only
    // after the save before it had completed.
    const int completed = std::max(0, occurrences(program.output(), kDatePrompt) - 1);
    std::string expected = smallJournal();
    for (int n = 1; n <= completed; ++n) expected += transaction(trial, n).record();
    const std::string journal = folder.read("L");
    const std::string company = folder.read("LN");
    ASSERT_EQ(journal.size() % kRecordLength, 0u) << label << ": a torn journal record";
    ASSERT_EQ(company.size(), std::size_t{kRecordLength}) << label;
    EXPECT_EQ(folder.read("LA"), smallChart()) << label;
    EXPECT_EQ(company.substr(0, 40), smallCompany().substr(0, 40)) << label;
    EXPECT_EQ(company.substr(44), smallCompany().substr(44)) << label;

    // Every completed save byte for byte, and at most the one under way.
    ASSERT_GE(journal.size(), expected.size()) << label << ": a completed save was lost";
    EXPECT_EQ(journal.substr(0, expected.size()), expected) << label;
    const int inJournal = static_cast<int>(journal.size() / kRecordLength);
    ASSERT_LE(inJournal, base + completed + 1) << label;
    if (inJournal == base + completed + 1) {
      EXPECT_EQ(journal.substr(expected.size()), transaction(trial, completed + 1).record())
          << label << ": a torn record";
    }
    // The company record holds the last completed save's number or the one
    // under way; the journal has that record, or lacks only the one under way.
    const std::string lastField = company.substr(40, 4);
    const bool companyAhead = lastField == lastTransactionField(inJournal + 1);
    EXPECT_TRUE(lastField == lastTransactionField(base + completed) ||
                lastField == lastTransactionField(base + completed + 1))
        << label << ": last transaction '" << lastField << "' after " << completed << " saves";
    EXPECT_TRUE(lastField == lastTransactionField(inJournal) || companyAhead)
        << label << ": last transaction '" << lastField << "' beside " << inJournal << " records";
    EXPECT_GE(inJournal, base + completed) << label;
    expectHistoryAgrees(folder, label, entriesCut, entriesNotWritten);

    // The save under way had its commit when both its entries are whole in
    // the history (the start, then two a save): the next opening writes its
    // records, so it is kept although its confirmation never came.
    const std::size_t wholeEntries = folder.read("L.history.txt").size() / kHistoryEntryLength;
    const bool underWayCommitted = wholeEntries >= 1 + 2 * static_cast<std::size_t>(completed + 1);
    const int kept = base + completed + (underWayCommitted ? 1 : 0);

    // The next run enters a transaction after what the kill left, corrects
    // transaction 1, and the reports run on the result.
    const Transaction next = transaction(trial, 99);
    ProgramProcess again(folder.path());
    again.type(startUpKeys(folder.base()) + "1\n" + next.keys() + "E\n" +
               "3\n1\nY\n*\nFIXED\n*\n*\n*\nY\nN\n5\nN\n\n9\nN\n\n\n10\n");
    again.closeInput();
    EXPECT_EQ(again.exitStatus(), 0) << label << ": the next run\n" << again.output();
    // A save the kill cut between its two records left the company record
    // one ahead; the next run numbers its transaction after the journal's
    // last record all the same, so the journal keeps no gap.
    if (companyAhead) ++betweenTheTwoWrites;
    const std::string after = folder.read("L");
    EXPECT_EQ(after.substr(kRecordLength, expected.size() - kRecordLength),
              expected.substr(kRecordLength))
        << label;
    ASSERT_EQ(after.size(), std::size_t(kept + 1) * kRecordLength) << label;
    if (underWayCommitted) {
      EXPECT_EQ(after.substr(std::size_t(kept - 1) * kRecordLength, kRecordLength),
                transaction(trial, completed + 1).record())
          << label << ": a committed save lost";
    }
    EXPECT_EQ(after.substr(after.size() - kRecordLength), next.record()) << label;
    EXPECT_EQ(after.substr(8, 20), "FIXED               ") << label;
    EXPECT_EQ(folder.read("LN").substr(40, 4), lastTransactionField(kept + 1)) << label;
    // Nothing the kill left is left after the next run: its opening wrote
    // what was committed, its save wrote over a cut entry.
    int cutAfter = 0;
    expectHistoryAgrees(folder, label + ", after the next run", cutAfter, afterTheNextRun);
    EXPECT_EQ(cutAfter, 0) << label;

    // The correction undone, two rows imported, and the history whole and
    // agreeing with the files, as brambledge-history says it.
    const CommandResult head = runCommand({BRAMBLEDGE_HISTORY_PROGRAM, "--head", folder.base()});
    ASSERT_EQ(head.status, 0) << label << head.err;
    const std::string correction = head.out.substr(0, head.out.find(':'));
    EXPECT_EQ(runCommand({BRAMBLEDGE_HISTORY_PROGRAM, "--undo", correction, folder.base()}).status,
              0)
        << label;
    EXPECT_EQ(folder.read("L").substr(0, kRecordLength), smallJournal().substr(0, kRecordLength))
        << label;
    // Then an import of two rows.
    folder.write("rent.csv", "1983-04-01,RENT,-850.00\n1983-04-02,FEES,-12.50\n");
    folder.write("rent.rules", "fields date, description, amount\naccount1 10\naccount2 30\n");
    const CommandResult imported =
        runCommand({BRAMBLEDGE_IMPORT_PROGRAM, folder.base(), folder.file("rent.csv"), "--rules",
                    folder.file("rent.rules")});
    EXPECT_EQ(imported.status, 0) << label << imported.out << imported.err;
    EXPECT_EQ(folder.read("L").size(), std::size_t(kept + 3) * kRecordLength) << label;
    const CommandResult verified =
        runCommand({BRAMBLEDGE_HISTORY_PROGRAM, "--verify", folder.base()});
    EXPECT_EQ(verified.status, 0) << label << "\n" << verified.out;
    EXPECT_EQ(verified.out.find('\n'), verified.out.size() - 1) << label << "\n" << verified.out;
    if (failuresSoFar() == failuresBefore) ++survived;
  }
  std::printf("kills: %d, survived with nothing lost: %d, between the two writes of a save: %d\n",
              trials, survived, betweenTheTwoWrites);
  std::printf(
      "history entries cut short: %d, committed but their record not written: %d (%d after the "
      "next run)\n",
      entriesCut, entriesNotWritten, afterTheNextRun);
  EXPECT_EQ(afterTheNextRun, 0);
}

}  // namespace
}  // namespace brambledge::testing
