/*
 * Finds what a stopped run left in a ledger's folder, then finishes that ledger or clears the
 * leftovers away. findUnfinishedLedger groups the temporary files by their five letters, one
 * TemporaryLedger to a run, and derives the state. mendStoppedRun acts on kHalfWritten alone: it
 * locks the files, lets begunNaming pick the run to finish, removes the others, names the
 * remaining files and syncs the folder. Its helpers report failure by throwing MendingFailed,
 * which it turns into a kFailed result.
 */
#include "shell/unfinished_ledger.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>

#include "services/one_line_text.h"
#include "services/path_parts.h"

namespace brambledge {

namespace {

// True when a file, or a link leading anywhere or nowhere, has the name.
bool isThere(FileSeam& seam, const std::string& path) {
  // lstat does not follow a link, so a dangling one still takes the name. A failure for any
  // reason, not just ENOENT, counts as absent.
  struct stat status {};
  return seam.lstat(path.c_str(), &status) == 0;
}

// The temporary base name's part before the letters: the journal's name,
// cut, and "~".
std::string temporaryPrefix(const LedgerFileNames& names) {
  // "~", the letters, ".history.txt"
  constexpr std::size_t kAdded = 1 + kTemporaryLetters + kHistorySuffix.size();
  const std::size_t fileName = fileNameOf(names.journal).size();
  // The cut makes room for the longest suffix, so one base serves all four files. With NAME_MAX
  // 255 and 18 characters added, a name of 240 comes to 258, an excess of 3: 237 characters stay,
  // and 237 + 18 is 255.
  const std::size_t excess = fileName + kAdded > NAME_MAX ? fileName + kAdded - NAME_MAX : 0;
  return names.journal.substr(0, names.journal.size() - excess) + "~";
}

// An empty text passes too, so the caller must see to the length, as isTemporaryFileOf does.
bool areLetters(std::string_view text) {
  for (const char c : text) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

// Exclusive locks on files that are there, held until destruction; for
// files that the program or another command could be opening meanwhile.
class HeldFiles {
 public:
  explicit HeldFiles(FileSeam& seam) : seam_(seam) {}
  ~HeldFiles() {
    for (const int fd : descriptors_) seam_.close(fd);
  }
  // A copy would close the same descriptors a second time.
  HeldFiles(const HeldFiles&) = delete;
  HeldFiles& operator=(const HeldFiles&) = delete;

  // False when another program holds one of them.
  bool hold(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
      const int fd = retryInterrupted([&] {
        return seam_.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
      });
      if (fd < 0) continue;
      // Kept before the lock is tried, so the destructor closes the descriptor when the lock is
      // refused as well. Closing it also gives the lock up.
      descriptors_.push_back(fd);
      if (retryInterrupted([&] { return seam_.flock(fd, LOCK_EX | LOCK_NB); }) != 0 &&
          errno == EWOULDBLOCK) {
        return false;
      }
    }
    return true;
  }

 private:
  FileSeam& seam_;
  std::vector<int> descriptors_;
};

// A step of the mending that failed: what, and the system's reason.
struct MendingFailed {
  std::string what;
  int osError;
};

// The run whose files were being given their names when it was stopped:
// its chart has the ledger's name already, and its journal is still there.
// Its files were whole and synced before the first was named.
const TemporaryLedger* begunNaming(const UnfinishedLedger& found, const LedgerFileNames& names,
                                   FileSeam& seam) {
  const bool chartThere = isThere(seam, names.chart);
  const bool companyThere = isThere(seam, names.company);
  for (const TemporaryLedger& temporary : found.temporary) {
    // Names are given in the order chart, company, history, journal. Stopped after the chart, a
    // run still has its temporary company file; stopped later, the ledger's own is there instead.
    // A temporary chart means that nothing was named yet.
    if (temporary.journal && !temporary.chart && chartThere &&
        (temporary.company || companyThere)) {
      // Points into found.temporary, so found must outlive it; removeStopped knows the run to
      // spare by this address.
      return &temporary;
    }
  }
  return nullptr;
}

void rename(FileSeam& seam, const std::string& from, const std::string& to) {
  if (seam.renameNoReplace(from.c_str(), to.c_str()) != 0) {
    throw MendingFailed{"cannot name the file " + quotedName(to), errno};
  }
}

// Removes the files of the stopped runs but `finishing`; their names,
// quoted, in `removed`.
void removeStopped(const UnfinishedLedger& found, const TemporaryLedger* finishing, FileSeam& seam,
                   std::vector<std::string>& removed) {
  for (const TemporaryLedger& temporary : found.temporary) {
    if (&temporary == finishing) continue;
    const LedgerFileNames written = fileNamesOf(temporary.base);
    for (const auto& [there, path] : {std::pair{temporary.chart, written.chart},
                                      {temporary.company, written.company},
                                      {temporary.history, written.history},
                                      {temporary.journal, written.journal}}) {
      if (!there) continue;
      // ENOENT is no failure: the file was seen in the listing and has gone since, which is the
      // end wanted here.
      if (seam.unlink(path.c_str()) != 0 && errno != ENOENT) {
        throw MendingFailed{"cannot remove " + quotedName(path), errno};
      }
      removed.push_back(quotedName(path));
    }
  }
}

MendedLedger mendedAs(const TemporaryLedger* finishing, const LedgerFileNames& names,
                      const std::vector<std::string>& removed) {
  std::string list;
  for (const std::string& path : removed) list += (list.empty() ? "" : ", ") + path;
  if (finishing) {
    return {MendedLedger::kFinished,
            "finished the ledger " + quotedName(names.journal) +
                ", which a run stopped while naming its files had left without its "
                "journal; they had been written and synced whole before" +
                (list.empty() ? "" : "; removed " + list)};
  }
  return {MendedLedger::kRemoved, "removed " + list +
                                      ", left by a run stopped before it named the ledger " +
                                      quotedName(names.journal)};
}

}  // namespace

std::string temporaryBaseName(const LedgerFileNames& names, std::string_view letters) {
  return temporaryPrefix(names) + std::string(letters);
}

bool isTemporaryFileOf(const LedgerFileNames& names, std::string_view fileName) {
  // The listing gives bare names, so the folder part is dropped. For a ledger books/L the prefix
  // is "L~": "L~ABCDEA" passes with the suffix "A", while "L~ABCD" is too short.
  const std::string filePrefix(fileNameOf(temporaryPrefix(names)));
  if (fileName.size() < filePrefix.size() + kTemporaryLetters ||
      fileName.compare(0, filePrefix.size(), filePrefix) != 0) {
    return false;
  }
  const std::string_view suffix = fileName.substr(filePrefix.size() + kTemporaryLetters);
  return areLetters(fileName.substr(filePrefix.size(), kTemporaryLetters)) &&
         (suffix.empty() || suffix == "A" || suffix == "N" || suffix == kHistorySuffix);
}

UnfinishedLedger findUnfinishedLedger(const LedgerFileNames& names, FileSeam& seam) {
  UnfinishedLedger found;
  // The journal is the last file to be named, so once it is there the search ends, and temporary
  // files beside it are not reported.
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
    if (!isTemporaryFileOf(names, name)) continue;
    const std::string letters = name.substr(filePrefix.size(), kTemporaryLetters);
    const std::string suffix = name.substr(filePrefix.size() + kTemporaryLetters);
    // "L~ABCDE" and "L~ABCDEA" share the letters ABCDE and so one entry, with journal and chart
    // set. Only four suffixes get past isTemporaryFileOf, so what fails the three tests below is
    // the history.
    TemporaryLedger& temporary = byLetters[letters];
    temporary.base = pathPrefix + filePrefix + letters;
    (suffix.empty()  ? temporary.journal
     : suffix == "A" ? temporary.chart
     : suffix == "N" ? temporary.company
                     : temporary.history) = true;
  }
  for (auto& [letters, temporary] : byLetters) found.temporary.push_back(std::move(temporary));

  // Temporary files decide first, because a half-named ledger has files under both kinds of name.
  // A chart or a company file alone, without temporary files, stays kNone.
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

MendedLedger mendStoppedRun(const LedgerFileNames& names, FileSeam& seam) {
  const UnfinishedLedger found = findUnfinishedLedger(names, seam);
  if (found.listError != 0) {
    return {MendedLedger::kFailed,
            "cannot look in the folder of " + quotedName(names.journal) + ": " +
                std::strerror(found.listError),
            found.listError};
  }
  // kJournalMissing and kHistoryOnly are left alone as well: without temporary files there is
  // nothing to name or remove.
  if (found.state != UnfinishedLedger::State::kHalfWritten) return {};
  // Declared outside the try block, so the locks last past the renames and the folder's sync,
  // until the function returns.
  HeldFiles held(seam);
  if (!held.hold(filesOf(found, names, seam))) {
    return {MendedLedger::kInUse, "the ledger " + quotedName(names.journal) +
                                      " is being written by another program: try again later"};
  }
  try {
    const TemporaryLedger* finishing = begunNaming(found, names, seam);
    std::vector<std::string> removed;
    removeStopped(found, finishing, seam, removed);
    if (finishing) {
      const LedgerFileNames written = fileNamesOf(finishing->base);
      // The journal must come last. begunNaming knows the run by its temporary journal, so a stop
      // or failure between these renames leaves a state that the next call can take up again.
      if (finishing->company) rename(seam, written.company, names.company);
      if (finishing->history) rename(seam, written.history, names.history);
      rename(seam, written.journal, names.journal);
    }
    bool opening = false;
    // Renames and removals change the folder, which needs its own sync before they are sure to
    // outlast a crash. A failure here gives kFailed although those changes are already made.
    if (const int error = syncFolderOf(seam, names.journal, opening); error != 0) {
      throw MendingFailed{"cannot sync the folder of " + quotedName(names.journal), error};
    }
    return mendedAs(finishing, names, removed);
  } catch (const MendingFailed& failed) {
    return {MendedLedger::kFailed, failed.what + ": " + std::strerror(failed.osError),
            failed.osError};
  }
}

}  // namespace brambledge
