// brambledge-history --verify: the history checked from end to end, and the
// ledger's files against what it says they are now.
#pragma once

#include <string>
#include <vector>

#include "common/ledger_history_file.h"

namespace brambledge {

struct HistoryFinding {
  enum class Kind {
    kUnreadableEntry,  // bytes at an entry's place that are no entry
    kEntryMissing,     // an entry taken out (the numbers jump)
    kChainBroken,      // an entry whose digest does not follow the one before
    kCutShort,         // the last entry cut short by a crash
    kNotWritten,       // a complete entry whose record a crash kept from the file
    kChangedOutside,   // a record that is not what the history says
    kStartDiffers,     // a file that, rolled back, is not as the history began
  };
  Kind kind;
  std::string text;  // one line, without the line end
};

// Every difference between the history and the files, in the history's
// order; none when they agree. A history with no entry agrees with anything.
std::vector<HistoryFinding> checkHistory(const HistoryBytes& history, const LedgerFileBytes& files);

}  // namespace brambledge
