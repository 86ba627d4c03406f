#include "shell/ledger_history.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <utility>

#include "services/fatal.h"
#include "services/os_errors.h"
#include "services/sha256.h"
#include "shell/history_entry.h"

namespace brambledge {

namespace {

struct FileDigest {
  std::optional<std::string> digest;  // none when there is no such file
  int osError = 0;                    // the error that kept it from being read
  FileOperation failed = FileOperation::kOpen;
};

// The SHA-256 of the file at `path`.
FileDigest fileDigest(FileSeam& seam, const std::string& path) {
  const int descriptor = retryInterrupted(
      [&] { return seam.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0); });
  if (descriptor < 0) return {std::nullopt, errno == ENOENT ? 0 : errno, FileOperation::kOpen};
  Sha256 digest;
  std::array<char, 65536> chunk;
  off_t at = 0;
  for (;;) {
    const ssize_t got =
        retryInterrupted([&] { return seam.pread(descriptor, chunk.data(), chunk.size(), at); });
    if (got < 0) {
      const int osError = errno;
      seam.close(descriptor);
      return {std::nullopt, osError, FileOperation::kRead};
    }
    if (got == 0) break;
    digest.add(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    at += got;
  }
  seam.close(descriptor);
  return {digest.hex()};
}

}  // namespace

LedgerHistory::LedgerHistory(FileSeam& seam, std::string command)
    : seam_(seam), command_(std::move(command)) {}

LedgerHistory::~LedgerHistory() { close(); }

void LedgerHistory::setLedger(const LedgerFileNames& names, int heldHistory) {
  if (names.history == names_.history && descriptor_ >= 0) return;
  close();
  names_ = names;
  heldHistory_ = heldHistory;
}

void LedgerHistory::close() {
  if (descriptor_ >= 0) seam_.close(descriptor_);
  descriptor_ = -1;
}

void LedgerHistory::fail(int osError, FileOperation operation, CallSite where) {
  close();
  fatalOsError(osError, operation, names_.history, where);
}

void LedgerHistory::open(CallSite where) {
  const std::string& path = names_.history;
  constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  descriptor_ =
      heldHistory_ >= 0
          ? retryInterrupted([&] { return seam_.fcntl(heldHistory_, F_DUPFD_CLOEXEC, 0); })
          : retryInterrupted([&] { return seam_.open(path.c_str(), kFlags, 0666); });
  const bool created = heldHistory_ < 0 && descriptor_ < 0 && errno == ENOENT;
  if (created) {
    descriptor_ =
        retryInterrupted([&] { return seam_.open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666); });
  }
  if (descriptor_ < 0) fail(errno, FileOperation::kOpen, where);
  if (created) {
    try {
      syncFolderOf(seam_, path, where);
    } catch (...) {
      close();
      throw;
    }
  }
  struct stat status {};
  if (seam_.fstat(descriptor_, &status) != 0) fail(errno, FileOperation::kOpen, where);
  if (!S_ISREG(status.st_mode)) {
    close();
    fatalError(kBadFileNumber, where);
  }
  // A last entry cut short is not counted: the next entry is written over it.
  nextNumber_ =
      static_cast<std::int64_t>(static_cast<std::uint64_t>(status.st_size) / kHistoryEntryLength);
  lastDigest_ = kDigestBeforeFirstEntry;
  if (nextNumber_ == 0) return;
  std::string last(kHistoryEntryLength, '\0');
  const off_t at =
      static_cast<off_t>((nextNumber_ - 1) * static_cast<std::int64_t>(kHistoryEntryLength));
  std::size_t have = 0;
  while (have < last.size()) {
    const ssize_t got = retryInterrupted([&] {
      return seam_.pread(descriptor_, last.data() + have, last.size() - have,
                         at + static_cast<off_t>(have));
    });
    if (got < 0) fail(errno, FileOperation::kRead, where);
    if (got == 0) fail(EIO, FileOperation::kRead, where);
    have += static_cast<std::size_t>(got);
  }
  lastDigest_ = storedDigest(last);
}

std::string LedgerHistory::startEntry(CallSite where) {
  HistoryEntry start;
  start.number = 0;
  start.time = historyTimeNow(seam_);
  start.command = command_;
  start.operation = kStartOperation;
  const std::array<const std::string*, 3> files = {&names_.journal, &names_.chart, &names_.company};
  for (std::size_t i = 0; i < files.size(); ++i) {
    FileDigest file = fileDigest(seam_, *files[i]);
    if (file.osError != 0) fail(file.osError, file.failed, where);
    start.fileDigests[i] = std::move(file.digest);
  }
  std::string bytes = entryBytes(start, lastDigest_);
  lastDigest_ = start.digest;
  nextNumber_ = 1;
  return bytes;
}

void LedgerHistory::record(const RecordChange& change, CallSite where) {
  append({&change, 1}, where);
}

void LedgerHistory::append(std::span<const RecordChange> changes, CallSite where) {
  // What is known of the history is read again at every opening: a failed
  // append() closes it.
  if (descriptor_ < 0) open(where);
  const std::int64_t firstNumber = nextNumber_;
  std::string bytes = nextNumber_ == 0 ? startEntry(where) : std::string();
  std::int64_t number = nextNumber_;
  std::string digest = lastDigest_;
  const std::string time = historyTimeNow(seam_);
  for (const RecordChange& change : changes) {
    HistoryEntry entry;
    entry.number = number++;
    entry.time = time;
    entry.command = command_;
    entry.operation = change.operation;
    entry.fileNumber = change.fileNumber;
    entry.recordNumber = change.recordNumber;
    entry.lengthBefore = change.lengthBefore;
    entry.before = change.before;
    entry.after = change.after;
    bytes += entryBytes(entry, digest);
    digest = entry.digest;
  }

  const off_t at = static_cast<off_t>(firstNumber * static_cast<std::int64_t>(kHistoryEntryLength));
  if (const int error = writeWholeAt(seam_, descriptor_, bytes.data(), bytes.size(), at)) {
    fail(error, FileOperation::kWrite, where);
  }
  if (retryInterrupted([&] { return seam_.fdatasync(descriptor_); }) != 0) {
    fail(errno, FileOperation::kWrite, where);
  }
  lastDigest_ = digest;
  nextNumber_ = number;
}

void writeLedgerRecord(RecordFiles& files, LedgerHistory& history, int fileNumber, int r,
                       std::string_view operation, CallSite where) {
  RecordChange change;
  change.operation = operation;
  change.fileNumber = fileNumber;
  change.recordNumber = r;
  change.before = files.storedRecord(fileNumber, r, where);
  change.lengthBefore = files.storedBytes(fileNumber, where);
  change.after = files.recordBuffer(fileNumber, where);
  history.record(change, where);
  files.writeRecord(fileNumber, r, where);
}

}  // namespace brambledge
