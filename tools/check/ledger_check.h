// One ledger checked: its records, its files and its history, read under
// the ledger's lock held shared, so that the program cannot change the
// books meanwhile; nothing is written.
#pragma once

#include <string>
#include <vector>

#include "finding.h"
#include "services/file_seam.h"

namespace brambledge {

// Every finding for the ledger `baseName`, in this order: the records
// (recordFindings), the history as brambledge-history --verify checks it,
// the files a stopped command left beside it (leftFilesOf), and the
// balance sheet out of balance (balanceFinding). Throws CommandError,
// having found nothing, when the ledger cannot be read: a file missing,
// the lock held by the program or not to be had, the program's rule
// refusing its files, a file or the folder that cannot be read.
std::vector<Finding> checkLedger(const std::string& baseName, FileSeam& seam);

// The finding for one file a stopped command left.
Finding leftFileFinding(const std::string& fileName);

}  // namespace brambledge
