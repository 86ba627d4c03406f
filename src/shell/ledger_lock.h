// One program at a time on a ledger: an exclusive advisory lock (flock) on
// the journal file, through a descriptor of its own, held from the first
// ledger opening to the end of the run. Closing the record files for the next
// ledger cycle does not drop it.
#pragma once

#include <string>
#include <string_view>

namespace brambledge {

class LedgerLock {
 public:
  LedgerLock() = default;
  ~LedgerLock();
  LedgerLock(const LedgerLock&) = delete;
  LedgerLock& operator=(const LedgerLock&) = delete;

  enum class Result {
    kHeld,         // this run holds the ledger
    kInUse,        // another program holds it
    kUnavailable,  // the journal file is missing or cannot be opened
  };

  // Takes the lock on the existing journal file named journalPath, without
  // waiting and without creating anything. Taking it again once held does
  // nothing.
  Result acquire(const std::string& journalPath);

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// True when some program holds the lock of the ledger whose journal file is
// journalPath. Creates nothing.
bool ledgerInUse(const std::string& journalPath);

}  // namespace brambledge
