// brambledge-history --undo and --before: a change put back through the
// history writer, and a new ledger as the files stood before a change,
// through the new-ledger writer.
#pragma once

#include <cstdint>
#include <string>

#include "services/file_seam.h"
#include "shell/ledger_layout.h"

namespace brambledge {

// Puts back the record that change `number` overwrote, as it stood before the
// change, recorded in the history as a change of its own ("undo"). Returns the
// line that tells it. Throws CommandError, nothing written, when the ledger is
// open in another program (its lock is held), when the history's chain does not
// hold (an entry changed, missing or put in; a crash's marks are no reason),
// when there is no such change, when the change added its record (it overwrote
// nothing), or when a later change touched the same record and `force` is false
// (the message names that change); and when a write fails.
std::string undoChange(const LedgerFileNames& names, std::int64_t number, bool force,
                       FileSeam& seam);

// Writes the new ledger `newBase` holding the three files as they stood before
// change `number` (1: as the history began), whole records only. Returns the
// line that tells it. Throws CommandError when the ledger is open in another
// program, when the history's chain does not hold, when there is no such
// change, when the name rules refuse newBase, when one of its files exists, and
// when the write fails; nothing of the new ledger is left then.
std::string writeLedgerBefore(const LedgerFileNames& names, std::int64_t number,
                              const std::string& newBase, FileSeam& seam);

}  // namespace brambledge
