#include "common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "common/ending_signals.h"
#include "services/file_seam.h"
#include "services/path_parts.h"
#include "services/spool_printer_port.h"
#include "shell/ledger_names.h"

namespace brambledge {
namespace {

namespace fs = std::filesystem;

bool sameDiskFile(const struct stat& a, const std::string& path) {
  struct stat b {};
  return ::stat(path.c_str(), &b) == 0 && diskIdentity(a) == diskIdentity(b);
}

// The output's folder and that of the file it leads to, each once.
std::vector<fs::path> foldersToLookIn(const std::string& output) {
  std::vector<fs::path> folders;
  fs::path own = fs::path(output).parent_path();
  folders.push_back(own.empty() ? fs::path(".") : own);
  std::error_code error;
  const fs::path target = fs::canonical(output, error);
  if (!error) {
    const fs::path targetFolder = target.parent_path();
    if (!fs::equivalent(targetFolder, folders.front(), error)) folders.push_back(targetFolder);
  }
  return folders;
}

std::optional<KeptFile> keptFileIn(const fs::path& folder, const struct stat& outputFile,
                                   bool withSpool) {
  const std::string spool = (folder / kDefaultSpoolPath).string();
  if (withSpool && sameDiskFile(outputFile, spool)) {
    return KeptFile{KeptFile::Kind::kPrinterSpool, spool, ""};
  }
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string path = entry.path().string();
    if (isNamedAsTheSpool(path) || !sameDiskFile(outputFile, path)) continue;
    if (const auto ledger = ledgerWithFile(path)) {
      return KeptFile{KeptFile::Kind::kLedgerFile, path, *ledger};
    }
  }
  return std::nullopt;
}

// A temporary name's pattern beside `output`, short enough for the folder.
std::string temporaryPattern(const std::string& output) {
  constexpr std::size_t kAdded = std::string_view("~XXXXXX").size();
  constexpr std::size_t kLongestName = 255;
  const std::size_t nameStart = output.find_last_of('/') + 1;
  const std::size_t nameLength = output.size() - nameStart;
  const std::size_t kept = std::min(nameLength, kLongestName - kAdded);
  return output.substr(0, nameStart + kept) + "~XXXXXX";
}

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int syncFolderOf(const std::string& path) {
  const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

// A device or a pipe (/dev/stdout, a shell's process substitution) is a
// stream: written as it stands, since renaming over it would replace the
// name in its folder.
int writeThrough(const std::string& output, std::string_view bytes) {
  const int fd = ::open(output.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  int error = writeAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// A new file gets the mode an ordinary creation would give it.
int modeUnderUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The kept file found at the output, as keptFileAt says, but for
// throughLink; with withSpool false, only a ledger's file is looked for.
std::optional<KeptFile> keptFileFoundAt(const std::string& output, bool withSpool) {
  struct stat outputFile {};
  if (::stat(output.c_str(), &outputFile) != 0) return std::nullopt;
  if (withSpool && sameDiskFile(outputFile, kDefaultSpoolPath)) {
    return KeptFile{KeptFile::Kind::kPrinterSpool, kDefaultSpoolPath, ""};
  }
  // Named as a ledger's file: the ledger in the user's own words.
  if (const auto ledger = isNamedAsTheSpool(output) ? std::nullopt : ledgerWithFile(output)) {
    return KeptFile{KeptFile::Kind::kLedgerFile, output, *ledger};
  }
  for (const fs::path& folder : foldersToLookIn(output)) {
    auto kept = keptFileIn(folder, outputFile, withSpool);
    if (kept) return kept;
  }
  return std::nullopt;
}

std::optional<KeptFile> withLinkNoted(std::optional<KeptFile> kept, const std::string& output) {
  if (kept) {
    std::error_code error;
    kept->throughLink = fs::is_symlink(fs::symlink_status(output, error)) ||
                        fs::path(kept->path).filename() != fs::path(output).filename();
  }
  return kept;
}

}  // namespace

std::optional<KeptFile> keptFileAt(const std::string& output) {
  return withLinkNoted(keptFileFoundAt(output, true), output);
}

std::optional<KeptFile> ledgerFileAt(const std::string& path) {
  return withLinkNoted(keptFileFoundAt(path, false), path);
}

int replaceFileWith(const std::string& output, std::string_view bytes) {
  if (struct stat existing{};
      ::stat(output.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) return EISDIR;
    return writeThrough(output, bytes);
  }
  std::string temporary = temporaryPattern(output);
  const int fd = makeTemporaryFile(temporary);
  if (fd < 0) return errno;
  int error = ::fchmod(fd, modeUnderUmask()) == 0 ? 0 : errno;
  if (error == 0) error = writeAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), output.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  forgetTemporaryFile(temporary);
  if (error != 0) return error;
  return syncFolderOf(output);
}

}  // namespace brambledge
