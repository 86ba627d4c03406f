#include "shell/unfinished_ledger.h"

#include <sys/stat.h>

#include <climits>
#include <map>

#include "services/path_parts.h"

namespace brambledge {

namespace {

// The temporary base name's part before the letters: the journal's name,
// cut, and "~".
std::string temporaryPrefix(const LedgerFileNames& names) {
  // "~", the letters, ".history.txt"
  constexpr std::size_t kAdded = 1 + kTemporaryLetters + kHistorySuffix.size();
  const std::size_t fileName = fileNameOf(names.journal).size();
  const std::size_t excess = fileName + kAdded > NAME_MAX ? fileName + kAdded - NAME_MAX : 0;
  return names.journal.substr(0, names.journal.size() - excess) + "~";
}

bool areLetters(std::string_view text) {
  for (const char c : text) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

}  // namespace

bool isThere(FileSeam& seam, const std::string& path) {
  struct stat status {};
  return seam.lstat(path.c_str(), &status) == 0;
}

std::string temporaryBaseName(const LedgerFileNames& names, std::string_view letters) {
  return temporaryPrefix(names) + std::string(letters);
}

UnfinishedLedger findUnfinishedLedger(const LedgerFileNames& names, FileSeam& seam) {
  UnfinishedLedger found;
  if (isThere(seam, names.journal)) return found;

  const std::string prefix = temporaryPrefix(names);
  const std::string filePrefix(fileNameOf(prefix));
  const std::string pathPrefix = prefix.substr(0, prefix.size() - filePrefix.size());
  std::map<std::string, TemporaryLedger> byLetters;
  std::vector<std::string> folder;
  if (seam.listFolder(folderOf(names.journal).c_str(), folder) != 0) {
    found.listError = errno;
    return found;
  }
  for (const std::string& name : folder) {
    if (name.size() < filePrefix.size() + kTemporaryLetters ||
        name.compare(0, filePrefix.size(), filePrefix) != 0) {
      continue;
    }
    const std::string letters = name.substr(filePrefix.size(), kTemporaryLetters);
    const std::string suffix = name.substr(filePrefix.size() + kTemporaryLetters);
    if (!areLetters(letters) ||
        (suffix != "" && suffix != "A" && suffix != "N" && suffix != kHistorySuffix)) {
      continue;
    }
    TemporaryLedger& temporary = byLetters[letters];
    temporary.base = pathPrefix + filePrefix + letters;
    (suffix.empty()  ? temporary.journal
     : suffix == "A" ? temporary.chart
     : suffix == "N" ? temporary.company
                     : temporary.history) = true;
  }
  for (auto& [letters, temporary] : byLetters) found.temporary.push_back(std::move(temporary));

  if (!found.temporary.empty()) {
    found.state = UnfinishedLedger::State::kHalfWritten;
  } else if (isThere(seam, names.chart) && isThere(seam, names.company)) {
    found.state = UnfinishedLedger::State::kJournalMissing;
  } else if (!isThere(seam, names.chart) && !isThere(seam, names.company) &&
             isThere(seam, names.history)) {
    found.state = UnfinishedLedger::State::kHistoryOnly;
  }
  return found;
}

std::vector<std::string> filesOf(const UnfinishedLedger& found, const LedgerFileNames& names,
                                 FileSeam& seam) {
  std::vector<std::string> files;
  for (const TemporaryLedger& temporary : found.temporary) {
    const LedgerFileNames written = fileNamesOf(temporary.base);
    if (temporary.journal) files.push_back(written.journal);
    if (temporary.chart) files.push_back(written.chart);
    if (temporary.company) files.push_back(written.company);
    if (temporary.history) files.push_back(written.history);
  }
  for (const std::string& file : {names.chart, names.company}) {
    if (isThere(seam, file)) files.push_back(file);
  }
  return files;
}

}  // namespace brambledge
