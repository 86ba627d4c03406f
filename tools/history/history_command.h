// brambledge-history: what the command line asks for, done on the ledger.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/command_error.h"
#include "history_options.h"
#include "services/file_seam.h"

namespace brambledge {

// Where the command's standard output goes, a piece at a time.
using HistoryOutput = std::function<void(std::string_view)>;

// The exit status for a failure: a refusal kCommandFailedStatus, a file
// that could not be read or written kHistoryUnreadableStatus, a wrong
// command line kCommandUsageStatus.
int historyFailureStatus(const CommandError& error);

// Lists, verifies, gives the head, undoes or writes the ledger before a
// change, its text given to `out` as it comes (the list streams, line by
// line). Returns the exit status: 1 when --verify finds a difference.
// Throws CommandError when the ledger is not there or the action is
// refused.
int runHistory(const HistoryOptions& options, FileSeam& seam, const HistoryOutput& out);

struct HistoryResult {
  int status = 0;
  std::string text;  // for standard output
};

// The same, its text gathered.
HistoryResult runHistory(const HistoryOptions& options, FileSeam& seam);

}  // namespace brambledge
