// One program at a time on a ledger: an advisory lock (flock) on every file
// of the ledger and on its history where it has one, through descriptors of
// its own. The program, the books' reader (readStoredLedger) and the import
// work on the records through these very descriptors
// (openLockedLedgerFiles), so that the files they checked
// (ledger_identity.h) and locked are the files they read and write,
// whatever becomes of their names. brambledge-history --verify and
// brambledge-check read the history and the three files again by name
// while they hold it: the lock keeps the program from writing meanwhile,
// not another file from being put in a name's place. The program holds it
// exclusive from the first ledger opening to the end of the run; closing
// the record files for the next ledger cycle does not drop it. A command
// that changes a ledger (brambledge-import, brambledge-history --undo)
// holds it exclusive, one that only reads it shared, from before the first
// read to after the last.
//
// Every call goes through a FileSeam, so that a test can fail any of them.
#pragma once

#include <string>
#include <vector>

#include "services/file_seam.h"
#include "services/record_file.h"
#include "shell/ledger_layout.h"

namespace brambledge {

enum class LockMode {
  kExclusive,  // the program: files opened for reading and writing
  kShared,     // a reader: files opened for reading only
};

class LedgerLock {
 public:
  LedgerLock(LockMode mode, FileSeam& seam);
  // Lets go of every lock; the files made stay.
  ~LedgerLock();
  LedgerLock(const LedgerLock&) = delete;
  LedgerLock& operator=(const LedgerLock&) = delete;

  enum class Result {
    kHeld,          // every file of the ledger is open and locked
    kInUse,         // another program holds one of them
    kMissing,       // one is missing, and missing files are not to be made
    kNotRegular,    // one is not a regular file, or a link that leads nowhere
    kOneFileTwice,  // two of the ledger's names are one disk file
    kCannotOpen,    // one cannot be opened or examined (osError says why)
    kCannotLock,    // one cannot be locked (osError says why)
  };

  enum class Missing {
    kRefuse,  // a missing file is kMissing
    kMake,    // a missing file is made empty, once every existing one is held
  };

  // Opens and locks, without waiting, every file of the ledger in turn, in
  // the order of ledgerFiles: first the files that exist; then, with
  // Missing::kMake, the missing ones, each made new (O_CREAT | O_EXCL, never
  // through a link) and locked at once. Each file's disk identity is read
  // from its open descriptor before it is locked, so a file that two of the
  // names lead to is found as such. Either every file ends up held (kHeld),
  // or nothing does: on any other result every lock taken is let go and
  // every file made is removed again, and the folder is as it was. Once
  // every file is held, does nothing. The history, where it exists, is
  // held with the files as by holdHistory; a missing one is never made.
  Result acquire(const LedgerFileNames& names, Missing missing = Missing::kRefuse);

  // Once the files are held: opens and locks the history at `path` as well
  // when it exists and is not held yet (a history begun during the run is
  // taken at the next opening), as one more file of the ledger: one that is
  // one of the three is kOneFileTwice. kHeld when it is held or not there;
  // else the result as acquire gives it, the files staying held. What the
  // history is besides (a link, another ledger's) is for identityRefusal.
  Result holdHistory(const std::string& path);

  // True once every file is held.
  bool held() const { return !files_.empty(); }
  // The seam its calls go through.
  FileSeam& seam() const { return seam_; }

  // For the last failed acquire: the file it stopped at, and the errno of
  // kCannotOpen and kCannotLock.
  const std::string& failedFile() const { return failedFile_; }
  int osError() const { return osError_; }

  // The descriptor held on `path`, one of the names acquired or the history
  // held; -1 for any other name.
  int descriptorOf(const std::string& path) const;
  // Whether acquire made any file.
  bool madeAny() const;

  // For a ledger refused once it is held: removes the files acquire made,
  // then lets go of every lock.
  void abandon();

 private:
  struct HeldFile {
    std::string path;
    int descriptor = -1;
    DiskIdentity identity;
    bool made = false;
  };

  // Opens `path` (making it new when `make`) and locks it; adds it to held
  // when it succeeds.
  Result take(const std::string& path, bool make, std::vector<HeldFile>& held);
  Result fail(Result result, const std::string& path, int osError, std::vector<HeldFile>& taken);
  void letGo(std::vector<HeldFile>& taken, bool removeMade);

  LockMode mode_;
  FileSeam& seam_;
  std::vector<HeldFile> files_;
  std::vector<HeldFile> history_;  // the history, once held
  std::string failedFile_;
  int osError_ = 0;
};

// Opens the ledger's three record files under their file numbers on the
// descriptors the lock holds (each record file gets a duplicate of its
// own). Fatal errors as the record file service gives them.
void openLockedLedgerFiles(RecordFiles& files, const LedgerLock& lock,
                           const LedgerFileNames& names);

// True when some program holds the lock of the ledger whose journal file is
// journalPath. Creates nothing.
bool ledgerInUse(const std::string& journalPath, FileSeam& seam);

}  // namespace brambledge
