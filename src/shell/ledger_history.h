// The history writer: before any record of a ledger is written, one entry
// (history_entry.h) is appended to the ledger's history and synced to stable
// storage, so that no record changes without its entry and nothing
// overwritten is lost.
//
//   LedgerHistory history(seam, "brambledge");
//   history.setLedger(names);
//   ...store the record's fields into the buffer...
//   writeLedgerRecord(files, history, kJournalFile, 5, kJournalCorrectionOperation);
//
// A ledger without a history (every ledger written before there were any)
// gets one at its first write: a start entry holding each of its three
// files' SHA-256 as they stood, then the change. A last entry cut short by a
// crash is written over by the next one. Every call goes through the seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "services/call_site.h"
#include "services/file_seam.h"
#include "services/os_errors.h"
#include "services/record_file.h"
#include "shell/ledger_layout.h"

namespace brambledge {

// One record's change, as the history records it.
struct RecordChange {
  std::string_view operation;  // one of the operations of history_entry.h
  int fileNumber = 0;          // kJournalFile, kChartFile or kCompanyFile
  int recordNumber = 0;
  std::uint64_t lengthBefore = 0;     // the file's length in bytes
  std::optional<std::string> before;  // none where the file held no byte of it
  std::string_view after;             // the record's 128 bytes to be written
};

class LedgerHistory {
 public:
  // Entries are written as made by `command` ("brambledge",
  // "brambledge-close", ...). Nothing is opened before the first record().
  LedgerHistory(FileSeam& seam, std::string command);
  ~LedgerHistory();
  LedgerHistory(const LedgerHistory&) = delete;
  LedgerHistory& operator=(const LedgerHistory&) = delete;

  // The ledger whose history the next record() writes. `heldHistory`, when
  // not -1, is the history as the ledger's lock holds it (open for writing):
  // it is written through a duplicate of that descriptor, so the file
  // checked and locked is the file written; else the history is opened by
  // its name, or made new (never through a link) when there is none. The
  // same ledger again keeps the history open.
  void setLedger(const LedgerFileNames& names, int heldHistory = -1);

  // Appends the change's entry, beginning the history first when there is
  // none, and syncs it before returning. Requires setLedger.
  // Fatal: the history cannot be opened or read, or the ledger's files read
  // for the start entry, by the error mapping for an opening or a read; the
  // entry cannot be written or synced by the mapping for a write ("Disk
  // full", "Disk Write Protect", "Device I/O Error", ...). On any failure the
  // history is closed, its last entry possibly cut short, and no file of the
  // ledger has changed.
  void record(const RecordChange& change, CallSite where = {});

  // Appends the changes' entries as record() appends one, all in one write
  // and synced once: a batch of changes (an import's records) costs one
  // sync. Fatal and on failure as record(), none of the changes counted.
  void append(std::span<const RecordChange> changes, CallSite where = {});

  // Closes the history; the next record() opens it again.
  void close();

 private:
  void open(CallSite where);
  std::string startEntry(CallSite where);
  [[noreturn]] void fail(int osError, FileOperation operation, CallSite where);

  FileSeam& seam_;
  const std::string command_;
  LedgerFileNames names_;
  int heldHistory_ = -1;
  int descriptor_ = -1;
  std::int64_t nextNumber_ = 0;  // the entry the next change is
  std::string lastDigest_;
};

// Writes the record buffer of fileNumber as record r of the ledger: the
// history's entry for it first, then the record, as RecordFiles::writeRecord.
// The one way a record of a ledger is written. Fatal as storedRecord, then as
// LedgerHistory::record, then as writeRecord.
void writeLedgerRecord(RecordFiles& files, LedgerHistory& history, int fileNumber, int r,
                       std::string_view operation, CallSite where = {});

}  // namespace brambledge
