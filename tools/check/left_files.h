// The files that a command stopped while it was writing leaves beside a
// ledger: a new ledger's files under their temporary names
// (brambledge-close, brambledge-sample, brambledge-history --before), and
// brambledge-import's new journal, each known by the rule of the command
// that makes it (shell/unfinished_ledger.h, shell/stopped_import.h). None
// is ever part of the books.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "shell/ledger_layout.h"

namespace brambledge {

// The names in `folderNames`, the listing of the ledger's folder, that are
// such files of the ledger `names`, in name order.
std::vector<std::string> leftFilesOf(const LedgerFileNames& names,
                                     const std::vector<std::string>& folderNames);

// The same for every ledger the names in the working folder's listing were
// made for, by its base name, for the ledgers not in `present`.
std::map<std::string, std::vector<std::string>> leftFilesOfAbsentLedgers(
    const std::vector<std::string>& folderNames, const std::vector<std::string>& present);

}  // namespace brambledge
