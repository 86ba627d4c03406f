// Which import runs the journal took, judged from the history's changes
// and the journal's length.
#include "shell/import_runs.h"

#include <gtest/gtest.h>

#include "shell/ledger_layout.h"

namespace brambledge::testing {
namespace {

// A change of record `record`; the journal's length before it is the
// record's start (an append) unless given.
HistoryEntry change(std::int64_t number, std::string operation, int file, int record,
                    std::uint64_t journalLength = 0) {
  HistoryEntry entry;
  entry.number = number;
  entry.operation = std::move(operation);
  entry.fileNumber = file;
  entry.recordNumber = record;
  // Zero stands for "not given", so an append gets the start of its own record: record 63 begins
  // at 62 * 128. A correction must pass the length itself, as its record lies inside the journal.
  // A change to another file has the fixed length of one record.
  entry.lengthBefore = file != kJournalFile ? 128
                       : journalLength != 0 ? journalLength
                                            : static_cast<std::uint64_t>(record - 1) * 128;
  return entry;
}

// "taken 1,2" or "untaken 1,2" for each run judged, in order.
std::vector<std::string> judged(const std::vector<HistoryEntry>& changes,
                                std::uint64_t journalLength) {
  std::vector<std::string> runs;
  // An empty optional means that no run was decided by this change, and adds nothing.
  const auto note = [&](const std::optional<ImportRun>& run) {
    if (!run) return;
    std::string text = run->taken ? "taken " : "untaken ";
    for (const ImportRun::Record& record : run->records) {
      // The loop runs over references, so comparing addresses finds the last record, which gets no
      // comma.
      text += std::to_string(record.change) + (&record == &run->records.back() ? "" : ",");
    }
    runs.push_back(text);
  };
  // One follower sees all changes in order, because a run is judged by what comes after it. finish
  // has to come last: it decides a run still open when the history ends, from the journal's real
  // length.
  ImportRuns follower;
  for (const HistoryEntry& entry : changes) note(follower.follow(entry));
  note(follower.finish(journalLength));
  return runs;
}

// History is there even for records that never reached the journal. Records 63 and 64 would bring
// it to 64 * 128; if it still ends at 62 * 128, or a later change found that length, the run was
// not taken.
TEST(ImportRuns, TheJournalsLengthTellsWhetherAnImportHappened) {
  const auto record = [](std::int64_t n, int r) {
    return change(n, "import:s" + std::to_string(n), kJournalFile, r);
  };
  // The change to the company file that closes a completed import. It is no journal record, so it
  // does not appear among a run's numbers.
  const HistoryEntry count = change(3, "import", kCompanyFile, 1);
  const struct {
    const char* label;
    std::vector<HistoryEntry> changes;
    std::uint64_t journalLength;
    std::vector<std::string> runs;
  } cases[] = {
      {"named, nothing after", {record(1, 63), record(2, 64), count}, 64 * 128, {"taken 1,2"}},
      {"killed before the naming", {record(1, 63), record(2, 64)}, 62 * 128, {"untaken 1,2"}},
      {"killed, then the program adds record 63",
       {record(1, 63), record(2, 64), change(3, "journal-entry", kJournalFile, 63)},
       63 * 128,
       {"untaken 1,2"}},
      {"killed, then a correction of record 5",
       {record(1, 63), record(2, 64), change(3, "journal-correction", kJournalFile, 5, 62 * 128)},
       62 * 128,
       {"untaken 1,2"}},
      {"named, then a correction of record 63",
       {record(1, 63), record(2, 64), count,
        change(4, "journal-correction", kJournalFile, 63, 64 * 128)},
       64 * 128,
       {"taken 1,2"}},
      {"killed, then the next import from the same place",
       {record(1, 63), record(2, 64), record(3, 63), record(4, 64),
        change(5, "import", kCompanyFile, 1)},
       64 * 128,
       {"untaken 1,2", "taken 3,4"}},
      {"two imports one after the other",
       {record(1, 63), change(2, "import", kCompanyFile, 1), record(3, 64),
        change(4, "import", kCompanyFile, 1)},
       64 * 128,
       {"taken 1", "taken 3"}},
  };
  for (const auto& c : cases) EXPECT_EQ(judged(c.changes, c.journalLength), c.runs) << c.label;
}

}  // namespace
}  // namespace brambledge::testing
