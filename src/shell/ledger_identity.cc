#include "shell/ledger_identity.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "services/path_parts.h"
#include "shell/ledger_lock.h"

namespace brambledge {

namespace {

bool leadsNowhere(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP; }

// The folders whose files the open files are compared with: each name's
// own and, for a link, the folder of the file it leads to. 0, or the errno
// that stopped the look (ESTALE: a link no longer leads to the file open).
int foldersToLookIn(const std::vector<OpenFile>& files, FileSeam& seam,
                    std::vector<std::string>& folders) {
  const auto add = [&](const std::string& folder) {
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  };
  for (const OpenFile& file : files) {
    add(folderOf(file.path));
    struct stat name {};
    if (seam.lstat(file.path.c_str(), &name) != 0) return errno;
    if (!S_ISLNK(name.st_mode)) continue;
    std::string target;
    if (seam.realPath(file.path.c_str(), target) != 0) return leadsNowhere(errno) ? ESTALE : errno;
    DiskIdentity identity;
    if (const int error = identityAt(seam, target, identity); error != 0) {
      return leadsNowhere(error) ? ESTALE : error;
    }
    if (identity != file.identity) return ESTALE;
    add(folderOf(target));
  }
  return 0;
}

// The ledger's files by role: its three files, then its history.
std::vector<std::string> filesByRole(const LedgerFileNames& ledger) {
  std::vector<std::string> files = ledgerFiles(ledger);
  files.push_back(ledger.history);
  return files;
}

// A name as the user would write it: the working folder's files without
// the "./" that a look in it puts in front.
std::string asWritten(const std::string& path, const std::string& openedAs) {
  if (path.starts_with("./") && !openedAs.starts_with("./")) return path.substr(2);
  return path;
}

class KeptFileSearch {
 public:
  KeptFileSearch(const KeptFileQuestion& question, FileSeam& seam)
      : question_(question), seam_(seam) {}

  KeptFileAnswer run() {
    if (question_.lookForSpool && lookForSpoolAt(question_.spoolPath)) return answer_;
    std::vector<std::string> folders;
    answer_.lookError = foldersToLookIn(question_.files, seam_, folders);
    if (answer_.lookError != 0) return answer_;
    for (const std::string& folder : folders) {
      if (lookIn(folder)) break;
    }
    return answer_;
  }

 private:
  // The open file that `path` is, when it is one; an error to look at it
  // is kept and ends the search.
  std::optional<std::size_t> openFileAt(const std::string& path) {
    DiskIdentity identity;
    if (const int error = identityAt(seam_, path, identity); error != 0) {
      if (!leadsNowhere(error)) answer_.lookError = error;
      return std::nullopt;
    }
    const auto& files = question_.files;
    const auto found = std::find_if(files.begin(), files.end(), [&](const OpenFile& file) {
      return file.identity == identity;
    });
    if (found == files.end()) return std::nullopt;
    return static_cast<std::size_t>(found - files.begin());
  }

  bool found(KeptFile kept) {
    const std::string& openedAs = question_.files[kept.openFile].path;
    kept.path = asWritten(kept.path, openedAs);
    kept.ledger = asWritten(kept.ledger, openedAs);
    struct stat name {};
    kept.throughLink = (seam_.lstat(openedAs.c_str(), &name) == 0 && S_ISLNK(name.st_mode)) ||
                       fileNameOf(kept.path) != fileNameOf(openedAs);
    answer_.kept = std::move(kept);
    return true;
  }

  // True, the search over, when the spool `path` is an open file or cannot
  // be looked at.
  bool lookForSpoolAt(const std::string& path) {
    const auto file = openFileAt(path);
    if (file) return found({KeptFile::Kind::kPrinterSpool, path, "", *file});
    return answer_.lookError != 0;
  }

  // A ledger whose every existing file is the asking ledger's own file of
  // the same role.
  bool isOwnLedger(const std::vector<std::string>& files) {
    const std::vector<DiskIdentity>& own = question_.own;
    if (own.empty()) return false;
    for (std::size_t role = 0; role < files.size(); ++role) {
      DiskIdentity identity;
      if (identityAt(seam_, files[role], identity) != 0) continue;
      if (role >= own.size() || own[role] != identity) return false;
    }
    return true;
  }

  bool lookIn(const std::string& folder) {
    if (question_.lookForSpool &&
        lookForSpoolAt(folder + "/" + std::string(fileNameOf(question_.spoolPath)))) {
      return true;
    }
    std::vector<LedgerFileNames> ledgers;
    if (!ledgersIn(folder, seam_, ledgers)) {
      answer_.lookError = errno;
      return true;
    }
    for (const LedgerFileNames& ledger : ledgers) {
      const std::vector<std::string> files = filesByRole(ledger);
      for (const std::string& file : files) {
        if (isNamedAsTheSpool(file, question_.spoolPath)) continue;
        const auto open = openFileAt(file);
        if (answer_.lookError != 0) return true;
        if (!open || isOwnLedger(files)) continue;
        return found({KeptFile::Kind::kLedgerFile, file, ledger.journal, *open});
      }
    }
    return false;
  }

  const KeptFileQuestion& question_;
  FileSeam& seam_;
  KeptFileAnswer answer_;
};

// Whether the history held on `descriptor` has a name besides its own: a
// second hard link, or a name that is a symbolic link. 0, or the errno of a
// look that failed.
int historyHasOtherNames(const std::string& history, int descriptor, FileSeam& seam,
                         bool& otherNames) {
  struct stat held {};
  struct stat name {};
  if (seam.fstat(descriptor, &held) != 0 || seam.lstat(history.c_str(), &name) != 0) return errno;
  otherNames = held.st_nlink != 1 || S_ISLNK(name.st_mode);
  return 0;
}

}  // namespace

int openFileOn(FileSeam& seam, int descriptor, const std::string& path, OpenFile& file) {
  struct stat status {};
  if (seam.fstat(descriptor, &status) != 0) return errno;
  file = {path, diskIdentity(status)};
  return 0;
}

KeptFileAnswer findKeptFile(const KeptFileQuestion& question, FileSeam& seam) {
  return KeptFileSearch(question, seam).run();
}

BaseNameRefusal identityRefusal(const LedgerFileNames& names, const LedgerLock& lock,
                                std::string_view spoolPath, FileSeam& seam, int& lookError) {
  KeptFileQuestion question;
  question.spoolPath = std::string(spoolPath);
  for (const std::string& path : filesByRole(names)) {
    const int descriptor = lock.descriptorOf(path);
    if (descriptor < 0) continue;
    OpenFile file;
    if ((lookError = openFileOn(seam, descriptor, path, file)) != 0) return BaseNameRefusal::kNone;
    question.files.push_back(file);
    question.own.push_back(file.identity);
  }
  const KeptFileAnswer answer = findKeptFile(question, seam);
  lookError = answer.lookError == ESTALE ? 0 : answer.lookError;
  if (answer.lookError == ESTALE) return BaseNameRefusal::kBadFileName;
  if (lookError != 0) return BaseNameRefusal::kNone;
  if (answer.kept) {
    return answer.kept->kind == KeptFile::Kind::kPrinterSpool ? BaseNameRefusal::kPrinterSpool
                                                              : BaseNameRefusal::kOtherLedger;
  }
  const int history = lock.descriptorOf(names.history);
  bool otherNames = false;
  if (history >= 0) lookError = historyHasOtherNames(names.history, history, seam, otherNames);
  return otherNames ? BaseNameRefusal::kHistoryLinked : BaseNameRefusal::kNone;
}

bool spoolIsALedgerFile(const std::string& spoolPath, const DiskIdentity& spool, FileSeam& seam) {
  KeptFileQuestion question;
  question.files = {{spoolPath, spool}};
  question.spoolPath = spoolPath;
  question.lookForSpool = false;
  const KeptFileAnswer answer = findKeptFile(question, seam);
  return answer.kept.has_value() || answer.lookError != 0;
}

}  // namespace brambledge
