#include "common/ledger_history_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/history_error.h"
#include "services/spool_printer_port.h"
#include "shell/ledger_identity.h"

namespace brambledge {

void lockLedger(LedgerLock& lock, const LedgerFileNames& names, const std::string& nothing) {
  const LedgerLock::Result result = lock.acquire(names);
  if (result == LedgerLock::Result::kHeld) {
    // What the files are, by the program's rule, before a byte is read.
    int lookError = 0;
    const BaseNameRefusal refusal =
        identityRefusal(names, lock, kDefaultSpoolPath, lock.seam(), lookError);
    if (lookError != 0) {
      throw HistoryError("cannot tell whether the files of \"" + names.journal +
                         "\" are another ledger's: " + std::strerror(lookError) + ": " + nothing);
    }
    if (refusal == BaseNameRefusal::kNone) return;
    throw HistoryError(std::string(refusalMessage(refusal)) + ": " + nothing);
  }
  const std::string& file = lock.failedFile();
  switch (result) {
    case LedgerLock::Result::kInUse:
      throw HistoryError("the ledger \"" + names.journal +
                         "\" is open in another program: " + nothing);
    case LedgerLock::Result::kMissing:
      throw HistoryError("\"" + file + "\" is missing: " + nothing);
    case LedgerLock::Result::kNotRegular:
    case LedgerLock::Result::kOneFileTwice:
      throw HistoryError("\"" + file + "\" is not a file of the ledger of its own: " + nothing);
    default:
      throw HistoryError("cannot lock \"" + file + "\": " + std::strerror(lock.osError()) + ": " +
                         nothing);
  }
}

std::optional<std::string> readWholeFile(FileSeam& seam, const std::string& path) {
  const int descriptor = retryInterrupted(
      [&] { return seam.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0); });
  if (descriptor < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw HistoryError("cannot open \"" + path + "\": " + std::strerror(errno));
  }
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = retryInterrupted([&] {
      return seam.pread(descriptor, chunk, sizeof chunk, static_cast<off_t>(bytes.size()));
    });
    if (got < 0) {
      const int error = errno;
      seam.close(descriptor);
      throw HistoryError("cannot read \"" + path + "\": " + std::strerror(error));
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  seam.close(descriptor);
  return bytes;
}

LedgerFileBytes readLedgerFiles(FileSeam& seam, const LedgerFileNames& names) {
  return {readWholeFile(seam, names.journal), readWholeFile(seam, names.chart),
          readWholeFile(seam, names.company)};
}

std::vector<HistoryEntry> historyChanges(const HistoryBytes& history) {
  std::vector<HistoryEntry> changes;
  for (std::size_t i = 0; i < history.entryCount(); ++i) {
    std::optional<HistoryEntry> entry = parseEntry(history.entry(i));
    if (entry && !entry->isStart()) changes.push_back(std::move(*entry));
  }
  return changes;
}

std::optional<std::string> recordIn(const std::string& file, int r) {
  const std::size_t start = static_cast<std::size_t>(r - 1) * kRecordLength;
  if (file.size() <= start) return std::nullopt;
  std::string record = file.substr(start, kRecordLength);
  record.resize(kRecordLength, '\0');
  return record;
}

void rollBack(LedgerFileBytes& files, const HistoryEntry& change) {
  std::optional<std::string>& slot = files[static_cast<std::size_t>(change.fileNumber - 1)];
  std::string& file = slot ? *slot : slot.emplace();
  const std::size_t start = static_cast<std::size_t>(change.recordNumber - 1) * kRecordLength;
  if (change.before) {
    if (file.size() < start + kRecordLength) file.resize(start + kRecordLength, '\0');
    file.replace(start, kRecordLength, *change.before);
  }
  // An append is taken back; one that never reached the file (an import
  // killed before its journal took its records) leaves nothing to take.
  if (change.lengthBefore < start + kRecordLength) {
    file.resize(std::min<std::size_t>(file.size(), change.lengthBefore));
  }
}

std::string fileWord(int fileNumber) { return std::string(historyFileWord(fileNumber)); }

}  // namespace brambledge
