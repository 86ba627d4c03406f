// Which of brambledge-import's history entries took place.
//
// An import writes the entries of the records it appends, one run of
// journal entries under kImportRecordPrefix for the records after the
// journal's last, each for the record after the one before; then its new
// journal, which holds those records, takes the journal's name. That one
// step is the import: until it, the journal is as it was, and the records
// of the run were never written.
//
// So the journal itself tells whether a run took place: it did exactly when
// the journal grew to hold the run's last record, as the next change of the
// journal after the run finds it (that entry's length before), or, when no
// change of the journal follows, as the journal stands now. A run killed
// before the naming is followed by changes that find the journal as short
// as before it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/history_entry.h"

namespace brambledge {

// One import's run of record entries, and whether the journal took it.
struct ImportRun {
  struct Record {
    std::int64_t change = 0;  // the entry's number
    int recordNumber = 0;
    std::string source;  // the row's source, after kImportRecordPrefix
  };
  std::vector<Record> records;
  bool taken = false;
};

// Follows a history's changes in their order and judges each import's run
// once the change that tells has come (streams: it holds one run at most
// besides the one being read).
class ImportRuns {
 public:
  // The next change; the run it judges, when it judges one.
  std::optional<ImportRun> follow(const HistoryEntry& change);
  // After the last change: the run still unjudged, by the journal's length
  // in bytes now.
  std::optional<ImportRun> finish(std::uint64_t journalLength);

 private:
  void close();
  std::optional<ImportRun> judge(std::uint64_t journalLength);

  ImportRun open_;                              // the run being read
  ImportRun waiting_;                           // a run ended, its judge not yet come
  std::uint64_t openEnd_ = 0, waitingEnd_ = 0;  // the journal's length each needs
};

}  // namespace brambledge
