// Random-access files of fixed-length records, numbered from 1.
//
// Each open file has one record buffer; fields bound to it are slices of that
// buffer. Reading a record fills the buffer (zero bytes beyond the end of the
// file), storing into fields changes the buffer, writing a record puts the
// whole buffer on disk at once, synced to stable storage before writeRecord
// returns. Every failure is a fatal error; none is handed back.
//
// Reads are served from an in-memory copy of each file, taken when it is
// opened and kept equal to the disk by every write: the ledger's files are
// changed by this program alone while it holds the ledger's lock. The copy
// holds the records that can be addressed (1 to 32767) and no more, so a
// file grown far beyond them costs no more memory or time than they do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/call_site.h"
#include "services/file_seam.h"

namespace brambledge {

inline constexpr int kDefaultRecordLength = 128;

// A named fixed-width text field: a slice of one open file's record buffer.
struct Field {
  int fileNumber = 0;
  std::size_t offset = 0;
  std::size_t width = 0;
};

// How many whole records of recordLength bytes a file of fileSize bytes
// holds: a last record cut short, as a write stopped part way leaves it, is
// not counted.
constexpr std::uint64_t wholeRecordsIn(std::uint64_t fileSize, std::size_t recordLength) {
  return fileSize / recordLength;
}

class RecordFiles {
 public:
  explicit RecordFiles(FileSeam& seam);
  ~RecordFiles();
  RecordFiles(const RecordFiles&) = delete;
  RecordFiles& operator=(const RecordFiles&) = delete;

  // Opens (creating it empty when missing) the file `name` under fileNumber
  // (1 to 127) with records of recordLength bytes (0 means 128). The name is
  // used as a path as typed; a missing file is made new (never through a
  // link), and has its folder synced, so that it survives a crash. The buffer starts as zero bytes;
  // the end-of-file flag starts false. The same disk file may be open under two numbers: each has
  // its own buffer, and a write through one is seen by reads through the other. Fatal: a fileNumber
  // outside 1 to 127 or a name this platform cannot use (empty, a control character, ending in "/",
  // naming something that is not a regular file or a link that leads nowhere) "Bad file number"; a
  // fileNumber already open "File already open"; a recordLength outside 0 to 32767 "Illegal
  // function call"; a file that can be neither opened nor created "Too many files"; other
  // operating-system errors by the mapping in os_errors.h.
  void openRecordFile(int fileNumber, std::string_view name, int recordLength = 0,
                      CallSite where = {});

  // Opens under fileNumber the file open on `descriptor`, as openRecordFile
  // opens a file once it has found it: the file gets a descriptor of its
  // own (a duplicate), and `descriptor` stays the caller's. For a file that
  // must be the very one the caller opened, checked and locked.
  // `name` is the file's name, for the stops on it. Fatal as
  // openRecordFile; a negative descriptor "Bad file number".
  void openRecordFileOn(int fileNumber, int descriptor, std::string_view name, int recordLength = 0,
                        CallSite where = {});

  // Binds fields of the given widths to the file's buffer in order from byte
  // 0 and returns them. Widths summing to more than the record length are the
  // fatal "Illegal function call"; a file not open is "Bad file number".
  std::vector<Field> bindLayout(int fileNumber, std::initializer_list<std::size_t> widths,
                                CallSite where = {});

  // The left-justified store: the text's first `width` bytes, then blanks; no
  // other byte of the buffer changes.
  // Fatal: the field's file not open "Bad file number"; a field that does not
  // lie inside its file's buffer (bound before a reopening with a shorter
  // record) "Internal error".
  void storeLeft(const Field& field, std::string_view text, CallSite where = {});

  // The field's bytes as they stand in the buffer, padding included. Fatal as
  // storeLeft.
  std::string fieldValue(const Field& field, CallSite where = {}) const;

  // The whole record buffer of an open file, for reading many records field
  // by field; valid until the file's next read or store. Fatal: not open
  // "Bad file number".
  std::string_view recordBuffer(int fileNumber, CallSite where = {}) const;

  // A field's bytes in a record buffer as recordBuffer gave it.
  static std::string_view fieldIn(std::string_view buffer, const Field& field) {
    return buffer.substr(field.offset, field.width);
  }

  // Reads record r into the buffer; bytes past the end of the file are zero.
  // Served from the in-memory copy: no system call.
  // Fatal: r = 0 "Bad record number", r < 0 "Illegal function call", r above
  // 32767 (beyond the 16-bit record numbers) "Overflow"; none of them changes
  // the buffer or the end-of-file flag. A file not open "Bad file number".
  void readRecord(int fileNumber, int r, CallSite where = {});

  // Writes the buffer as record r, extending the file when r lies beyond its
  // end (a gap reads as zero bytes), and syncs it to stable storage before
  // returning. Fatal as readRecord for r and the file number, neither
  // changing the file; a failed write or sync closes the file and is fatal by
  // the error mapping ("Disk full", "Device I/O Error", "Disk Write Protect",
  // ...); the records written before stay on disk.
  void writeRecord(int fileNumber, int r, CallSite where = {});

  // Writes `bytes` (one whole record) as record r, as writeRecord writes
  // the buffer, but leaves its sync to syncWrites or closeAll: for a record
  // whose change is already on stable storage elsewhere (the ledger's
  // history), so that a crash before the sync loses nothing. The buffer does
  // not change. Fatal as writeRecord; bytes of another length "Internal
  // error".
  void writeRecordUnsynced(int fileNumber, int r, std::string_view bytes, CallSite where = {});

  // Syncs to stable storage every file written by writeRecordUnsynced since
  // its last sync. Fatal as writeRecord's sync.
  void syncWrites(CallSite where = {});

  // Record r as the disk holds it, without touching the buffer: its bytes
  // (a last record cut short ends in zero bytes), or nullopt when the file
  // holds no byte of it. Fatal as readRecord.
  std::optional<std::string> storedRecord(int fileNumber, int r, CallSite where = {}) const;

  // Records 1 to `count` where they lie in the file's bytes in memory, one
  // after another, without touching the buffer or the end-of-file flag:
  // valid until the next write to the file. A count beyond the whole records
  // the file holds (wholeRecords) is a fault of the caller's, "Internal
  // error". Fatal: a file not open "Bad file number".
  std::string_view recordsInPlace(int fileNumber, int count, CallSite where = {}) const;

  // How many bytes the file holds, as far as its addressable records go.
  // Fatal: not open "Bad file number".
  std::size_t storedBytes(int fileNumber, CallSite where = {}) const;

  // True when the last read found no byte of the file at the record's place;
  // false before the first read. Fatal: not open "Bad file number".
  bool atEndOfFile(int fileNumber, CallSite where = {}) const;

  // How many whole records the file holds (wholeRecordsIn), at most the
  // highest record number. Fatal: not open "Bad file number".
  int wholeRecords(int fileNumber, CallSite where = {}) const;

  // Syncs what writeRecordUnsynced left unsynced (fatal as syncWrites), then
  // closes every open file. Closing with no file open does nothing. A
  // failing close is not an error: every write was synced by then.
  void closeAll();

  bool isOpen(int fileNumber) const;

  // How many times writeRecord has been called on these files, any file,
  // since they were made: what was read from them before is still what they
  // hold while the count stands.
  long recordsWritten() const { return recordsWritten_; }

  // The seam every call of these files goes through.
  FileSeam& seam() const { return seam_; }

 private:
  struct OpenFile;
  // Takes the open descriptor as fileNumber's file (closing it on a
  // failure); a file made by the opening names its path, for the folder's
  // sync.
  void takeOpenFile(int fileNumber, int descriptor, const std::string& name, int recordLength,
                    bool created, CallSite where);
  OpenFile& openFile(int fileNumber, CallSite where) const;
  // Closes every number open on fileNumber's disk file, then stops with the
  // fatal error the mapping gives for osError met while writing.
  [[noreturn]] void failWrite(int fileNumber, int osError, CallSite where);
  void closeEvery();

  FileSeam& seam_;
  std::map<int, std::unique_ptr<OpenFile>> files_;
  long recordsWritten_ = 0;
};

// The folder sync of file_seam.h as the program's writers make it: fatal
// when the folder cannot be opened or the sync fails, by the error mapping.
void syncFolderOf(FileSeam& seam, const std::string& path, CallSite where = {});

}  // namespace brambledge
