#include "shell/ledger_identity.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "services/fatal.h"
#include "services/os_errors.h"
#include "services/path_parts.h"

namespace brambledge {

namespace {

// The identity of the file `path` leads to; none when it leads to no file.
// A file that cannot be looked at cannot be told apart from a held one: the
// fatal error of an opening.
std::optional<DiskIdentity> identityOf(FileSeam& seam, const std::string& path) {
  struct stat status {};
  if (seam.stat(path.c_str(), &status) == 0) return diskIdentity(status);
  if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) return std::nullopt;
  fatalError(errorNumberForOsError(errno, FileOperation::kOpen));
}

bool isHeld(const std::vector<DiskIdentity>& held, const std::optional<DiskIdentity>& identity) {
  return identity && std::find(held.begin(), held.end(), *identity) != held.end();
}

// The folders whose ledgers the held files are compared with: each name's
// own, and for a link the folder of the file it leads to. Empty when a link
// no longer leads to the file held.
std::optional<std::vector<std::string>> foldersToCompare(const std::vector<std::string>& paths,
                                                         const std::vector<DiskIdentity>& held,
                                                         FileSeam& seam) {
  std::vector<std::string> folders;
  const auto add = [&](const std::string& folder) {
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  };
  for (std::size_t i = 0; i < paths.size(); ++i) {
    add(folderOf(paths[i]));
    struct stat link {};
    if (seam.lstat(paths[i].c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) continue;
    std::string target;
    if (seam.realPath(paths[i].c_str(), target) != 0 || identityOf(seam, target) != held[i]) {
      return std::nullopt;
    }
    add(folderOf(target));
  }
  return folders;
}

// True when the ledger `other` shares a file with the held ones without
// being them, file for file.
bool sharesAFile(const LedgerFileNames& other, const std::vector<DiskIdentity>& held,
                 FileSeam& seam) {
  const std::vector<std::string> files = ledgerFiles(other);
  bool shares = false;
  bool sameLedger = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::optional<DiskIdentity> identity = identityOf(seam, files[i]);
    if (!identity) continue;
    shares = shares || isHeld(held, identity);
    sameLedger = sameLedger && i < held.size() && *identity == held[i];
  }
  return shares && !sameLedger;
}

}  // namespace

bool spoolIsALedgerFile(const std::string& spoolPath, const DiskIdentity& spool, FileSeam& seam) {
  std::vector<std::string> folders = {folderOf(spoolPath)};
  struct stat status {};
  if (seam.lstat(spoolPath.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    std::string target;
    if (seam.realPath(spoolPath.c_str(), target) != 0) return true;
    if (folderOf(target) != folders.front()) folders.push_back(folderOf(target));
  }
  std::vector<LedgerFileNames> ledgers;
  for (const std::string& folder : folders) {
    if (!ledgersIn(folder, seam, ledgers)) return true;
    for (const LedgerFileNames& ledger : ledgers) {
      for (const std::string& file : ledgerFiles(ledger)) {
        if (isNamedAsTheSpool(file, spoolPath)) continue;
        if (seam.stat(file.c_str(), &status) == 0) {
          if (diskIdentity(status) == spool) return true;
        } else if (errno != ENOENT && errno != ENOTDIR && errno != ELOOP) {
          return true;
        }
      }
    }
  }
  return false;
}

BaseNameRefusal identityRefusal(const LedgerFileNames& names, const std::vector<DiskIdentity>& held,
                                std::string_view spoolPath, FileSeam& seam) {
  if (isHeld(held, identityOf(seam, std::string(spoolPath)))) return BaseNameRefusal::kPrinterSpool;
  const auto folders = foldersToCompare(ledgerFiles(names), held, seam);
  if (!folders) return BaseNameRefusal::kBadFileName;
  std::vector<LedgerFileNames> ledgers;
  for (const std::string& folder : *folders) {
    if (!ledgersIn(folder, seam, ledgers)) {
      fatalError(errorNumberForOsError(errno, FileOperation::kOpen));
    }
    for (const LedgerFileNames& other : ledgers) {
      if (sharesAFile(other, held, seam)) return BaseNameRefusal::kOtherLedger;
    }
  }
  return BaseNameRefusal::kNone;
}

}  // namespace brambledge
