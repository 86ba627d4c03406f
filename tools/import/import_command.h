// The work of brambledge-import: the files read, the books read under the
// ledger's lock, the plan made, and the journal appended to.
#pragma once

#include <string>

#include "import_options.h"
#include "services/file_seam.h"

namespace brambledge {

struct ImportOutcome {
  std::string report;  // for standard output
  // Every row imported (or, on a dry run, every row that would be): the
  // exit status 0.
  bool complete = false;
};

// Imports options.files into the ledger options.baseName, writing through
// `seam` (a dry run opens the ledger read-only and writes nothing).
// Throws CommandError, the ledger as it was, when a file cannot be read or
// is not of its form, when the ledger is missing, a link, or open in the
// program, or when the journal cannot be written; see appendToJournal for
// a failure after the import is in the journal.
ImportOutcome importFiles(const ImportOptions& options, FileSeam& seam);

}  // namespace brambledge
