#include "shell/stopped_import.h"

#include <sys/stat.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "services/path_parts.h"

namespace brambledge {

namespace {

constexpr std::string_view kNewJournalMark = "~import~";
constexpr std::size_t kMadeCharacters = 6;

// A base name may hold "~": a file of the new journal's form can be the
// journal of a ledger of that name, which has a chart, a company file or a
// history beside it. Such a file is never removed; nor one whose companions
// cannot be looked at.
bool isLedgerJournal(FileSeam& seam, const std::string& path) {
  const LedgerFileNames names = fileNamesOf(path);
  for (const std::string* companion : {&names.chart, &names.company, &names.history}) {
    struct stat status {};
    if (seam.lstat(companion->c_str(), &status) == 0 || errno != ENOENT) return true;
  }
  return false;
}

}  // namespace

std::string newJournalPattern(const LedgerFileNames& names) {
  return names.journal + std::string(kNewJournalMark) + std::string(kMadeCharacters, 'X');
}

bool isNewJournalOf(const LedgerFileNames& names, std::string_view fileName) {
  const std::string prefix = std::string(fileNameOf(names.journal)) + std::string(kNewJournalMark);
  return fileName.starts_with(prefix) && fileName.size() == prefix.size() + kMadeCharacters;
}

StoppedImports removeStoppedImports(const LedgerFileNames& names, FileSeam& seam) {
  StoppedImports stopped;
  const std::string folder = folderOf(names.journal);
  std::vector<std::string> entries;
  if (seam.listFolder(folder.c_str(), entries) != 0) {
    stopped.osError = errno;
    stopped.listing = true;
    stopped.file = folder;
    return stopped;
  }
  for (const std::string& entry : entries) {
    if (!isNewJournalOf(names, entry)) continue;
    const std::string path = folder + "/" + entry;
    struct stat status {};
    if (seam.lstat(path.c_str(), &status) != 0) {
      if (errno == ENOENT) continue;
      stopped.osError = errno;
      stopped.file = path;
      return stopped;
    }
    if (!S_ISREG(status.st_mode) || isLedgerJournal(seam, path)) continue;
    if (seam.unlink(path.c_str()) != 0) {
      stopped.osError = errno;
      stopped.file = path;
      return stopped;
    }
    ++stopped.removed;
  }
  if (stopped.removed > 0) {
    bool opening = false;
    stopped.osError = syncFolderOf(seam, names.journal, opening);
    if (stopped.osError != 0) stopped.file = folder;
  }
  return stopped;
}

}  // namespace brambledge
