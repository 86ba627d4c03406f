// The work of brambledge-close: the old ledger read and its figures
// computed, the opening transactions worked out, the new ledger written and
// proven, or for a dry run only shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "close_options.h"
#include "common/new_ledger.h"
#include "services/file_seam.h"

namespace brambledge {

// Closes the ledger options.oldBase into the new ledger options.newBase,
// written through `seam`, and returns the text for standard output: for a
// dry run the opening transactions, then the summary. `uncarried` receives,
// before anything is refused or written, one line for each thing the old
// ledger holds that cannot be carried (uncarriedRecords).
// Throws CommandError, with nothing written and the old ledger unchanged, when
// the new ledger's name is refused or any of its files exists or is a file
// of the old ledger; when the old ledger is missing, open in the program, or
// its reports stop; with --strict when something cannot be carried; when
// its balance sheet does not balance; when no retained earnings account or
// no opening date can be found; when the opening transactions would not fit
// a journal; when the new ledger does not prove to open at the old one's
// closing figures; and when a write fails (see writeNewLedger).
// Mends the new ledger options.newBase where a close or sample run writing
// it was stopped (mendUnfinishedLedger), once its name is not refused.
// Throws CommandError as closeLedger does for the name, and when the mending
// fails.
std::optional<MendedLedger> mendNewLedger(const CloseOptions& options, FileSeam& seam);

std::string closeLedger(const CloseOptions& options, FileSeam& seam,
                        std::vector<std::string>& uncarried);

}  // namespace brambledge
