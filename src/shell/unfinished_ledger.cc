#include "shell/unfinished_ledger.h"

#include <climits>
#include <filesystem>
#include <map>

#include "services/path_parts.h"

namespace brambledge {

namespace {

bool isThere(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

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

std::string temporaryBaseName(const LedgerFileNames& names, std::string_view letters) {
  return temporaryPrefix(names) + std::string(letters);
}

UnfinishedLedger findUnfinishedLedger(const LedgerFileNames& names) {
  UnfinishedLedger found;
  if (isThere(names.journal)) return found;

  const std::string prefix = temporaryPrefix(names);
  const std::string filePrefix(fileNameOf(prefix));
  const std::string pathPrefix = prefix.substr(0, prefix.size() - filePrefix.size());
  std::map<std::string, TemporaryLedger> byLetters;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folderOf(names.journal), error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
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
  } else if (isThere(names.chart) && isThere(names.company)) {
    found.state = UnfinishedLedger::State::kJournalMissing;
  }
  return found;
}

std::vector<std::string> filesOf(const UnfinishedLedger& found, const LedgerFileNames& names) {
  std::vector<std::string> files;
  for (const TemporaryLedger& temporary : found.temporary) {
    const LedgerFileNames written = fileNamesOf(temporary.base);
    if (temporary.journal) files.push_back(written.journal);
    if (temporary.chart) files.push_back(written.chart);
    if (temporary.company) files.push_back(written.company);
    if (temporary.history) files.push_back(written.history);
  }
  for (const std::string& file : {names.chart, names.company}) {
    if (isThere(file)) files.push_back(file);
  }
  return files;
}

}  // namespace brambledge
