/*
 * Judges each import run by the first journal length known after it ends. Entries that continue a
 * run gather in open_. Any other change moves them to waiting_, where they stay until a journal
 * change, or finish, supplies a length.
 */
#include "shell/import_runs.h"

#include "shell/ledger_layout.h"

namespace brambledge {

std::optional<ImportRun> ImportRuns::follow(const HistoryEntry& change) {
  const bool importRecord =
      change.fileNumber == kJournalFile && change.operation.starts_with(kImportRecordPrefix);
  // With 128-byte records, record 5 added at length 512 sets openEnd_ to 640, so only record 6 at
  // length 640 continues the run. A second import starting again at 512 judges the first as not
  // taken.
  if (importRecord && !open_.records.empty() &&
      change.recordNumber == open_.records.back().recordNumber + 1 &&
      change.lengthBefore == openEnd_) {
    open_.records.push_back(
        {change.number, change.recordNumber, change.operation.substr(kImportRecordPrefix.size())});
    openEnd_ = change.lengthBefore + kRecordLength;
    return std::nullopt;
  }
  close();
  if (change.fileNumber != kJournalFile) return std::nullopt;
  // Judging empties waiting_ before a new run can open, so close never overwrites an unjudged run.
  std::optional<ImportRun> judged = judge(change.lengthBefore);
  if (importRecord) {
    open_.records.push_back(
        {change.number, change.recordNumber, change.operation.substr(kImportRecordPrefix.size())});
    openEnd_ = change.lengthBefore + kRecordLength;
  }
  return judged;
}

std::optional<ImportRun> ImportRuns::finish(std::uint64_t journalLength) {
  close();
  return judge(journalLength);
}

void ImportRuns::close() {
  if (open_.records.empty()) return;
  waiting_ = std::move(open_);
  waitingEnd_ = openEnd_;
  open_ = {};
}

std::optional<ImportRun> ImportRuns::judge(std::uint64_t journalLength) {
  if (waiting_.records.empty()) return std::nullopt;
  ImportRun run = std::move(waiting_);
  waiting_ = {};
  run.taken = journalLength >= waitingEnd_;
  return run;
}

}  // namespace brambledge
