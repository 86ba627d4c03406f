// The new journal brambledge-import writes beside a ledger's journal, and
// what an import killed before it took the journal's name leaves: that
// file, which is no file of any ledger and which nothing else removes.
#pragma once

#include <string>
#include <string_view>

#include "services/file_seam.h"
#include "shell/ledger_layout.h"

namespace brambledge {

// The name the new journal is made under: the journal's name, "~import~"
// and the six characters "XXXXXX" that making it replaces.
std::string newJournalPattern(const LedgerFileNames& names);

// True when `fileName`, a name in the ledger's folder, has the form of its
// new journal.
bool isNewJournalOf(const LedgerFileNames& names, std::string_view fileName);

// What removeStoppedImports did: the files removed, or the failure.
struct StoppedImports {
  int removed = 0;
  int osError = 0;       // 0 when every one found was removed
  bool listing = false;  // the failure was the folder's listing
  std::string file;      // the file that could not be removed or looked at
};

// Removes every file of the pattern's form beside the journal (regular
// files only, never a link, never the journal of a ledger of that name),
// then syncs the folder. Only under the ledger's exclusive lock, which every
// import holds while its new journal exists.
StoppedImports removeStoppedImports(const LedgerFileNames& names, FileSeam& seam);

}  // namespace brambledge
