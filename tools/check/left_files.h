// The files that a command stopped while it was writing leaves beside a
// ledger: a new ledger's files under their temporary names (the journal's
// name, "~" and five letters A to Z, then "", "A", "N" or ".history.txt":
// brambledge-close, brambledge-sample, brambledge-history --before), and
// brambledge-import's new journal (the journal's name, "~" and six letters
// or digits). The next run of the same command mends some of them; none is
// ever part of the books.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace brambledge {

// The names in `folderNames` that are such files, by the journal file name
// they were made from ("DEMO" for "DEMO~QWERTA"), each list in name order.
std::map<std::string, std::vector<std::string>> leftFilesByJournal(
    const std::vector<std::string>& folderNames);

}  // namespace brambledge
