// brambledge-history: what the command line asks for, done on the ledger.
#pragma once

#include <string>

#include "history_options.h"
#include "services/file_seam.h"

namespace brambledge {

struct HistoryResult {
  int status = 0;    // 1 when --verify finds a difference
  std::string text;  // for standard output
};

// Lists, verifies, undoes or writes the ledger before a change. Throws
// HistoryError when the ledger is not there or the action is refused.
HistoryResult runHistory(const HistoryOptions& options, FileSeam& seam);

}  // namespace brambledge
