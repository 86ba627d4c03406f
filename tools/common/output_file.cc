#include "common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "common/command_error.h"
#include "common/ending_signals.h"
#include "common/output_text.h"
#include "services/spool_printer_port.h"

namespace brambledge {
namespace {

constexpr int kLookFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The file at `path` as an open file: by the descriptor of the file its
// name leads to, or, for a file that may not be read, by its name. 0,
// ENOENT where it leads to no regular file (a device or a pipe, as
// /dev/stdout, is no file of the books nor a spool), or the errno of the
// look.
int openFileAt(FileSeam& seam, const std::string& path, OpenFile& file) {
  struct stat status {};
  const int descriptor = retryInterrupted([&] { return seam.open(path.c_str(), kLookFlags, 0); });
  if (descriptor >= 0) {
    const int error = seam.fstat(descriptor, &status) == 0 ? 0 : errno;
    seam.close(descriptor);
    if (error != 0) return error;
  } else if (errno != EACCES || seam.stat(path.c_str(), &status) != 0) {
    return errno;
  }
  if (!S_ISREG(status.st_mode)) return ENOENT;
  file = {path, diskIdentity(status)};
  return 0;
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

// A device or a pipe (/dev/stdout, a shell's process substitution) is a
// stream: written as it stands, since renaming over it would replace the
// name in its folder.
int writeThrough(FileSeam& seam, const std::string& output, std::string_view bytes) {
  const int fd = retryInterrupted(
      [&] { return seam.open(output.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY, 0); });
  if (fd < 0) return errno;
  int error = 0;
  while (!bytes.empty() && error == 0) {
    const ssize_t written =
        retryInterrupted([&] { return seam.write(fd, bytes.data(), bytes.size()); });
    if (written < 0) error = errno;
    if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (seam.close(fd) != 0 && error == 0) error = errno;
  return error;
}

// A new file gets the mode an ordinary creation would give it. The mask is
// the process's, not a file's: read where it is kept.
mode_t modeUnderUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

KeptFileAnswer keptFileAt(FileSeam& seam, const std::string& output, bool lookForSpool) {
  OpenFile file;
  if (const int error = openFileAt(seam, output, file); error != 0) {
    KeptFileAnswer answer;
    if (error != ENOENT && error != ENOTDIR) answer.lookError = error;
    return answer;
  }
  KeptFileQuestion question;
  question.files = {file};
  question.spoolPath = kDefaultSpoolPath;
  question.lookForSpool = lookForSpool;
  return findKeptFile(question, seam);
}

void refuseKeptOutput(FileSeam& seam, const std::string& output) {
  const KeptFileAnswer answer = keptFileAt(seam, output, true);
  if (answer.lookError != 0) {
    throw CommandError(Failure{
        .kind = FailureKind::kKeptFileUnknown, .file = output, .osError = answer.lookError});
  }
  const auto& kept = answer.kept;
  if (!kept) return;
  const std::string which =
      kept->throughLink ? " (through a link to " + quotedName(kept->path) + ")" : "";
  if (kept->kind == KeptFile::Kind::kPrinterSpool) {
    throw refusal("the output " + quotedName(output) + " is the printer spool" + which);
  }
  throw refusal("the output " + quotedName(output) + " is a file of the ledger " +
                quotedName(kept->ledger) + which);
}

int replaceFileWith(FileSeam& seam, const std::string& output, std::string_view bytes) {
  struct stat existing {};
  const bool exists = seam.stat(output.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return EISDIR;
  // A name under /dev or /proc (/dev/stdout, /dev/fd/1) names a descriptor
  // even when it leads to a regular file: a file renamed over it would
  // replace the system's own link.
  const bool descriptorName = output.starts_with("/dev/") || output.starts_with("/proc/");
  if (exists && (!S_ISREG(existing.st_mode) || descriptorName)) {
    return writeThrough(seam, output, bytes);
  }
  std::string temporary = temporaryPattern(output);
  const int fd = makeTemporaryFile(seam, temporary);
  if (fd < 0) return errno;
  int error = seam.fchmod(fd, modeUnderUmask()) == 0 ? 0 : errno;
  if (error == 0) error = writeWholeAt(seam, fd, bytes.data(), bytes.size(), 0);
  if (error == 0 && retryInterrupted([&] { return seam.fsync(fd); }) != 0) error = errno;
  if (seam.close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && seam.renameReplacing(temporary.c_str(), output.c_str()) != 0) error = errno;
  if (error != 0) seam.unlink(temporary.c_str());
  forgetTemporaryFile(temporary);
  if (error != 0) return error;
  bool opening = false;
  return syncFolderOf(seam, output, opening);
}

}  // namespace brambledge
