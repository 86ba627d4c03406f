/*
 * Takes a ledger's lock and reads its files through the file seam, turning failures into thrown
 * command errors. To the readers an absent file is no failure and comes back as none. The history
 * check's reader bounds the bytes it keeps and records the file's length beside them; single
 * records are then cut from such bytes by number.
 */
#include "common/ledger_history_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "common/command_error.h"
#include "services/spool_printer_port.h"
#include "services/whole_file.h"
#include "shell/ledger_identity.h"

namespace brambledge {

void lockLedger(LedgerLock& lock, const LedgerFileNames& names, const std::string& nothing) {
  const LedgerLock::Result result = lock.acquire(names);
  if (result == LedgerLock::Result::kHeld) {
    // What the files are, by the program's rule, before a byte is read.
    int lookError = 0;
    const BaseNameRefusal refusal =
        identityRefusal(names, lock, kDefaultSpoolPath, lock.seam(), lookError);
    // A failed look throws before the refusal is consulted, so kNone lets the caller go on only
    // after a look that succeeded.
    if (lookError != 0) {
      throw CommandError(Failure{.kind = FailureKind::kLedgerFilesUnknown,
                                 .ledger = names.journal,
                                 .osError = lookError,
                                 .detail = nothing});
    }
    if (refusal == BaseNameRefusal::kNone) return;
    // Qualified because the local variable of the same name hides the function.
    throw brambledge::refusal(std::string(refusalMessage(refusal)) + "; " + nothing);
  }
  throw lockFailure(lock, result, names.journal, nothing);
}

std::optional<std::string> readWholeFile(FileSeam& seam, const std::string& path) {
  // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer.
  const int descriptor = retryInterrupted(
      [&] { return seam.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0); });
  if (descriptor < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw systemFailure(FailureKind::kCannotOpen, path, errno);
  }
  std::string bytes;
  const int error = brambledge::readWholeFile(seam, descriptor, bytes);
  seam.close(descriptor);
  if (error != 0) throw systemFailure(FailureKind::kCannotRead, path, error);
  return bytes;
}

CheckedLedgerFiles CheckedLedgerFiles::of(const LedgerFileBytes& files) {
  CheckedLedgerFiles ledger{files, {}};
  for (std::size_t i = 0; i < files.size(); ++i)
    ledger.lengths[i] = files[i] ? files[i]->size() : 0;
  return ledger;
}

CheckedLedgerFiles readLedgerFiles(FileSeam& seam, const LedgerFileNames& names) {
  CheckedLedgerFiles ledger;
  const std::array<const std::string*, 3> paths = {&names.journal, &names.chart, &names.company};
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = *paths[i];
    const int descriptor = retryInterrupted(
        [&] { return seam.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0); });
    if (descriptor < 0) {
      // The file stays none with length 0; an empty file also has length 0 but holds an empty
      // string.
      if (errno == ENOENT) continue;
      throw systemFailure(FailureKind::kCannotOpen, path, errno);
    }
    // Saves errno before the close, which may change it.
    const auto failed = [&] {
      const int error = errno;
      seam.close(descriptor);
      return systemFailure(FailureKind::kCannotRead, path, error);
    };
    struct stat status {};
    if (seam.fstat(descriptor, &status) != 0) throw failed();
    // The index plus 1 is the file number, so the paths above must stay in that order. The extra
    // record lets an overlong file show its first excess bytes.
    const std::size_t limit =
        static_cast<std::size_t>(recordsFileCanHold(static_cast<int>(i) + 1) + 1) * kRecordLength;
    std::string bytes;
    if (const int error = brambledge::readWholeFile(seam, descriptor, bytes, limit); error != 0) {
      errno = error;
      throw failed();
    }
    const std::size_t have = bytes.size();
    seam.close(descriptor);
    // The bytes may stop at the limit, so the length comes from fstat; the larger value wins in
    // case the file grew before the read.
    ledger.lengths[i] = std::max<std::uint64_t>(have, static_cast<std::uint64_t>(status.st_size));
    ledger.files[i] = std::move(bytes);
  }
  return ledger;
}

std::optional<std::string> recordIn(const std::string& file, std::uint64_t r) {
  // Records count from 1: record 3 starts two record lengths in, and a file ending exactly there
  // gives none.
  const std::uint64_t start = (r - 1) * kRecordLength;
  if (file.size() <= start) return std::nullopt;
  std::string record = file.substr(start, kRecordLength);
  record.resize(kRecordLength, '\0');
  return record;
}

std::string fileWord(int fileNumber) { return std::string(historyFileWord(fileNumber)); }

}  // namespace brambledge
