/*
 * Picks out of a folder listing the names that belong to a ledger but were left by a stopped
 * command. The search for absent ledgers derives base names from the listing itself, then runs the
 * single-ledger search for each.
 */
#include "left_files.h"

#include <algorithm>

#include "shell/stopped_import.h"
#include "shell/unfinished_ledger.h"

namespace brambledge {

std::vector<std::string> leftFilesOf(const LedgerFileNames& names,
                                     const std::vector<std::string>& folderNames) {
  std::vector<std::string> left;
  for (const std::string& name : folderNames) {
    if (isTemporaryFileOf(names, name) || isNewJournalOf(names, name)) left.push_back(name);
  }
  std::sort(left.begin(), left.end());
  return left;
}

std::map<std::string, std::vector<std::string>> leftFilesOfAbsentLedgers(
    const std::vector<std::string>& folderNames, const std::vector<std::string>& present) {
  std::map<std::string, std::vector<std::string>> left;
  for (const std::string& name : folderNames) {
    // Every temporary name is the ledger's base name and a "~" after it.
    const std::size_t tilde = name.find('~');
    // A name that starts with "~" would give an empty base name.
    if (tilde == std::string::npos || tilde == 0) continue;
    const std::string baseName = name.substr(0, tilde);
    // One call of leftFilesOf gathers a base name's files, so its further names in the listing are
    // passed over.
    if (left.contains(baseName) ||
        std::find(present.begin(), present.end(), baseName) != present.end()) {
      continue;
    }
    std::vector<std::string> files = leftFilesOf(fileNamesOf(baseName), folderNames);
    if (!files.empty()) left.emplace(baseName, std::move(files));
  }
  return left;
}

}  // namespace brambledge
