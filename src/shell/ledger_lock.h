// One program at a time on a ledger: an exclusive advisory lock (flock) on
// each of its three files and on its history where it has one, through
// descriptors of its own, held from the first ledger opening to the end of
// the run. Closing the record files for
// the next ledger cycle does not drop it.
#pragma once

#include <array>
#include <string>

#include "shell/ledger_layout.h"

namespace brambledge {

class LedgerLock {
 public:
  LedgerLock() = default;
  ~LedgerLock();
  LedgerLock(const LedgerLock&) = delete;
  LedgerLock& operator=(const LedgerLock&) = delete;

  enum class Result {
    kHeld,         // this run holds all three files
    kInUse,        // another program holds one of them
    kUnavailable,  // one is missing, or cannot be opened or locked
  };

  // Locks the ledger's files not yet locked, journal, chart, company in
  // turn, stopping at the first that is missing or cannot be locked;
  // without waiting and without creating anything. The locks taken stay
  // held whatever the result. Once all three are held, locks the history
  // when it exists and is not locked yet (a history begun during the run is
  // locked at the next opening): a history held by another is kInUse, and
  // a ledger without one is kHeld.
  Result acquire(const LedgerFileNames& names);

  // True once all three files are locked.
  bool held() const;

 private:
  // The journal, chart, company and history.
  std::array<int, 4> descriptors_{-1, -1, -1, -1};
};

// True when some program holds the lock of the ledger whose journal file is
// journalPath. Creates nothing.
bool ledgerInUse(const std::string& journalPath);

}  // namespace brambledge
