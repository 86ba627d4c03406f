// The history writer. The history is the ledger's write-ahead log: a save's
// entries (history_entry.h) are appended in one write and synced once, and
// that sync is the save's commit; only then are its records written, their
// sync left to the files' close. A crash after the commit loses nothing:
// at the next opening for writing, completeCommittedChanges writes every
// record whose entry is complete in the history but which its file does
// not hold yet.
//
//   LedgerHistory history(seam, "brambledge");
//   history.setLedger(names);
//   history.completeCommittedChanges(files);  // at the opening
//   ...store the records' fields into the buffers...
//   LedgerSave save(files, history);
//   save.add(kCompanyFile, 1, kTransactionCountOperation);
//   save.add(kJournalFile, 5, kJournalEntryOperation);
//   save.commit();
//
// A ledger without a history (every ledger written before there were any)
// gets one at its first write: a start entry holding each of its three
// files' SHA-256 as they stood, then the changes. A last entry cut short by
// a crash is written over by the next append. Every call goes through the
// seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  // "brambledge-close", ...). Nothing is opened before it is needed.
  LedgerHistory(FileSeam& seam, std::string command);
  ~LedgerHistory();
  LedgerHistory(const LedgerHistory&) = delete;
  LedgerHistory& operator=(const LedgerHistory&) = delete;

  // The ledger whose history the next append writes. `heldHistory`, when
  // not -1, is the history as the ledger's lock holds it (open for writing):
  // it is written through a duplicate of that descriptor, so the file
  // checked and locked is the file written; else the history is opened by
  // its name, or made new (never through a link) when there is none. The
  // same ledger again keeps the history open.
  void setLedger(const LedgerFileNames& names, int heldHistory = -1);

  // The start entry this writer begins a history with names the ledger it
  // follows on, by the number and digest of that ledger's last change
  // ("N:DIGEST"): brambledge-close's new ledger follows the one it closed.
  void setFollows(std::string anchor) { follows_ = std::move(anchor); }

  // Appends the changes' entries, the start entry first when there is no
  // history, in one write, and syncs them once before returning: the
  // commit. Requires setLedger.
  // Fatal: the history cannot be opened or read, or the ledger's files read
  // for the start entry, by the error mapping for an opening or a read; the
  // entries cannot be written or synced by the mapping for a write ("Disk
  // full", "Disk Write Protect", "Device I/O Error", ...). On any failure the
  // history is closed, what was written of the entries taken away again
  // where the file lets it be cut, and no file of the ledger has changed.
  void append(std::span<const RecordChange> changes, CallSite where = {});
  void record(const RecordChange& change, CallSite where = {}) { append({&change, 1}, where); }

  // Writes, from the history, every record whose change the history holds
  // complete while its file does not hold it yet (a crash came between a
  // commit and the record's write), in the history's order, then syncs the
  // files. A record is written only where its file holds it as the entry
  // says it stood before the change: anything else is no crash's doing and
  // is left for brambledge-history --verify to report. An import's records
  // count as committed only with the import's count after them. Done once
  // for each ledger set; a ledger without a history has nothing to do.
  // `files` holds the ledger's three files open under kJournalFile,
  // kChartFile and kCompanyFile. Returns the records written.
  // Fatal: the history cannot be opened or read, or a record written, by
  // the error mapping.
  int completeCommittedChanges(RecordFiles& files, CallSite where = {});

  // Closes the history; the next append opens it again.
  void close();

 private:
  // Opens the history; false when there is none and `make` is false.
  bool open(bool make, CallSite where);
  std::string startEntry(CallSite where);
  [[noreturn]] void fail(int osError, FileOperation operation, CallSite where);

  FileSeam& seam_;
  const std::string command_;
  LedgerFileNames names_;
  int heldHistory_ = -1;
  int descriptor_ = -1;
  bool completed_ = false;       // completeCommittedChanges done for this ledger
  std::int64_t nextNumber_ = 0;  // the entry the next change is
  std::string lastDigest_;
  std::string follows_;
};

// One save: records of the ledger's files gathered, their entries then
// committed to the history in one append and one sync, then the records
// written, their sync left to the files' close (RecordFiles::closeAll).
class LedgerSave {
 public:
  LedgerSave(RecordFiles& files, LedgerHistory& history) : files_(files), history_(history) {}

  // Takes the record buffer of fileNumber, as it stands now, as record r's
  // new bytes, recorded under `operation`. A record added twice is written
  // once, as last added, each change recorded. Fatal as
  // RecordFiles::storedRecord.
  void add(int fileNumber, int r, std::string_view operation, CallSite where = {});

  // The entries appended and synced (LedgerHistory::append), then the
  // records written. Fatal as LedgerHistory::append, then as
  // RecordFiles::writeRecordUnsynced: after the commit, a record that
  // could not be written is written at the next opening.
  void commit(CallSite where = {});

 private:
  struct Pending {
    std::string operation;
    int fileNumber;
    int recordNumber;
    std::uint64_t lengthBefore;
    std::optional<std::string> before;
    std::string after;
  };
  const Pending* latest(int fileNumber, int r) const;
  std::uint64_t lengthOf(int fileNumber, CallSite where) const;

  RecordFiles& files_;
  LedgerHistory& history_;
  std::vector<Pending> pending_;
};

// Writes the record buffer of fileNumber as record r of the ledger: a save
// of that one record. The one way a lone record of a ledger is written.
// Fatal as LedgerSave.
void writeLedgerRecord(RecordFiles& files, LedgerHistory& history, int fileNumber, int r,
                       std::string_view operation, CallSite where = {});

}  // namespace brambledge
