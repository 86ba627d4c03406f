#include "shell/ledger_history.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "services/fatal.h"
#include "services/os_errors.h"
#include "services/sha256.h"
#include "shell/history_entry.h"
#include "shell/history_reader.h"
#include "shell/import_runs.h"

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

// What the history says of one record, as far as the history has been
// read, against what its file holds now.
struct RecordState {
  bool touched = false;
  std::uint64_t latest = 0;            // the place of the latest change
  std::uint64_t latestNumber = 0;      // its number
  bool uncommitted = false;            // an import's that its journal never took
  bool afterHeld = false;              // the file holds what the latest change wrote
  bool beforeHeld = false;             // the file holds it as it stood before that change
  std::optional<std::string> heldHex;  // the file's record in hexadecimal
};

// The records of the three files as completeCommittedChanges weighs them.
class CommittedChanges {
 public:
  explicit CommittedChanges(RecordFiles& files) : files_(files) {
    for (int file = kJournalFile; file <= kCompanyFile; ++file) {
      records_[static_cast<std::size_t>(file - 1)].resize(
          static_cast<std::size_t>(recordsFileCanHold(file)) + 1);
    }
  }

  void take(std::uint64_t index, std::string_view bytes) {
    // Words alone: the few entries whose records are written are read
    // again whole (toWrite's callers).
    const std::optional<HistoryEntryView> entry = viewEntryWords(bytes);
    if (!entry || entry->isStart() || !entry->recordFits()) return;
    const int file = entry->fileNumber;
    const int r = static_cast<int>(entry->recordNumber);
    // Until the first import there is no run to follow.
    importSeen_ = importSeen_ || entry->operation.starts_with(kImportRecordPrefix);
    if (importSeen_) judged(importRuns_.follow(changeHeader(*entry)));
    RecordState& state = records_[static_cast<std::size_t>(file - 1)][static_cast<std::size_t>(r)];
    if (!state.touched) {
      const std::optional<std::string> held = files_.storedRecord(file, r);
      if (held) state.heldHex = hexOf(*held);
    }
    state.touched = true;
    state.latest = index;
    state.latestNumber = entry->number;
    state.uncommitted = false;
    state.afterHeld = state.heldHex && *state.heldHex == entry->after;
    state.beforeHeld =
        entry->before.empty() ? !state.heldHex : state.heldHex && *state.heldHex == entry->before;
  }

  // The entries whose records are to be written, in the history's order.
  std::vector<std::uint64_t> toWrite() {
    if (importSeen_) judged(importRuns_.finish(files_.storedBytes(kJournalFile)));
    std::vector<std::uint64_t> entries;
    for (int file = kJournalFile; file <= kCompanyFile; ++file) {
      const auto& records = records_[static_cast<std::size_t>(file - 1)];
      for (std::size_t r = 1; r < records.size(); ++r) {
        const RecordState& state = records[r];
        if (!state.touched || state.afterHeld || !state.beforeHeld) continue;
        if (state.uncommitted) continue;
        entries.push_back(state.latest);
      }
    }
    std::sort(entries.begin(), entries.end());
    return entries;
  }

 private:
  // The records of an import whose journal never took them were never
  // written, and are not to be (import_runs.h).
  void judged(const std::optional<ImportRun>& run) {
    if (!run || run->taken) return;
    for (const ImportRun::Record& record : run->records) {
      RecordState& state =
          records_[kJournalFile - 1][static_cast<std::size_t>(record.recordNumber)];
      if (state.latestNumber == static_cast<std::uint64_t>(record.change)) state.uncommitted = true;
    }
  }

  RecordFiles& files_;
  std::array<std::vector<RecordState>, 3> records_;
  ImportRuns importRuns_;
  bool importSeen_ = false;
};

}  // namespace

LedgerHistory::LedgerHistory(FileSeam& seam, std::string command)
    : seam_(seam), command_(std::move(command)) {}

LedgerHistory::~LedgerHistory() { close(); }

void LedgerHistory::setLedger(const LedgerFileNames& names, int heldHistory) {
  if (names.history == names_.history && descriptor_ >= 0) return;
  if (names.history != names_.history) completed_ = false;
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

bool LedgerHistory::open(bool make, CallSite where) {
  const std::string& path = names_.history;
  constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  descriptor_ =
      heldHistory_ >= 0
          ? retryInterrupted([&] { return seam_.fcntl(heldHistory_, F_DUPFD_CLOEXEC, 0); })
          : retryInterrupted([&] { return seam_.open(path.c_str(), kFlags, 0666); });
  const bool missing = heldHistory_ < 0 && descriptor_ < 0 && errno == ENOENT;
  if (missing && !make) return false;
  if (missing) {
    descriptor_ =
        retryInterrupted([&] { return seam_.open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666); });
  }
  if (descriptor_ < 0) fail(errno, FileOperation::kOpen, where);
  if (missing) {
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
  if (nextNumber_ == 0) return true;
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
  return true;
}

std::string LedgerHistory::startEntry(CallSite where) {
  HistoryEntry start;
  start.number = 0;
  start.time = historyTimeNow(seam_);
  start.command = command_;
  start.operation = kStartOperation;
  if (!follows_.empty()) start.follows = follows_;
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

void LedgerHistory::append(std::span<const RecordChange> changes, CallSite where) {
  if (changes.empty()) return;
  // What is known of the history is read again at every opening: a failed
  // append closes it.
  if (descriptor_ < 0) open(true, where);
  const std::int64_t firstNumber = nextNumber_;
  const std::string digestBefore = lastDigest_;
  std::string bytes = nextNumber_ == 0 ? startEntry(where) : std::string();
  bytes.reserve(bytes.size() + changes.size() * kHistoryEntryLength);

  HistoryEntry entry;
  entry.time = historyTimeNow(seam_);
  entry.command = command_;
  std::int64_t number = nextNumber_;
  std::string digest = lastDigest_;
  for (const RecordChange& change : changes) {
    entry.number = number++;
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
  const int writeError = writeWholeAt(seam_, descriptor_, bytes.data(), bytes.size(), at);
  if (writeError != 0 || retryInterrupted([&] { return seam_.fdatasync(descriptor_); }) != 0) {
    const int error = writeError != 0 ? writeError : errno;
    // What part of the entries got there is taken away again, so that a
    // full disk leaves no entry cut short, which only a crash may leave.
    retryInterrupted([&] { return seam_.ftruncate(descriptor_, at); });
    nextNumber_ = firstNumber;
    lastDigest_ = digestBefore;
    fail(error, FileOperation::kWrite, where);
  }
  lastDigest_ = std::move(digest);
  nextNumber_ = number;
}

int LedgerHistory::completeCommittedChanges(RecordFiles& files, CallSite where) {
  if (completed_) return 0;
  if (descriptor_ < 0 && !open(false, where)) {
    completed_ = true;
    return 0;
  }
  CommittedChanges changes(files);
  std::vector<std::uint64_t> toWrite;
  {
    HistoryReader reader(seam_, descriptor_);
    for (std::uint64_t index = 0;; ++index) {
      const std::optional<std::string_view> bytes = reader.next();
      if (!bytes) break;
      changes.take(index, *bytes);
    }
    if (reader.osError() != 0) fail(reader.osError(), FileOperation::kRead, where);
    toWrite = changes.toWrite();
  }
  std::string bytes(kHistoryEntryLength, '\0');
  std::string record(static_cast<std::size_t>(kRecordLength), '\0');
  for (const std::uint64_t index : toWrite) {
    const off_t at = static_cast<off_t>(index * kHistoryEntryLength);
    const ssize_t got =
        retryInterrupted([&] { return seam_.pread(descriptor_, bytes.data(), bytes.size(), at); });
    if (got < 0) fail(errno, FileOperation::kRead, where);
    const std::optional<HistoryEntryView> entry =
        static_cast<std::size_t>(got) == bytes.size() ? viewEntry(bytes) : std::nullopt;
    if (!entry) continue;
    // Every writer adds transactions one after another at the journal's
    // end, so a change past it is none of theirs, and would leave a hole of
    // empty records: --verify reports it, and it is never written.
    const std::uint64_t start = (entry->recordNumber - 1) * kRecordLength;
    if (entry->fileNumber == kJournalFile && start > files.storedBytes(kJournalFile, where)) {
      continue;
    }
    bytesOfHex(entry->after, record.data());
    files.writeRecordUnsynced(entry->fileNumber, static_cast<int>(entry->recordNumber), record,
                              where);
  }
  files.syncWrites(where);
  completed_ = true;
  return static_cast<int>(toWrite.size());
}

const LedgerSave::Pending* LedgerSave::latest(int fileNumber, int r) const {
  for (auto at = pending_.rbegin(); at != pending_.rend(); ++at) {
    if (at->fileNumber == fileNumber && at->recordNumber == r) return &*at;
  }
  return nullptr;
}

std::uint64_t LedgerSave::lengthOf(int fileNumber, CallSite where) const {
  std::uint64_t length = files_.storedBytes(fileNumber, where);
  for (const Pending& change : pending_) {
    if (change.fileNumber != fileNumber) continue;
    length = std::max<std::uint64_t>(
        length, static_cast<std::uint64_t>(change.recordNumber) * kRecordLength);
  }
  return length;
}

void LedgerSave::add(int fileNumber, int r, std::string_view operation, CallSite where) {
  Pending change;
  change.operation = operation;
  change.fileNumber = fileNumber;
  change.recordNumber = r;
  change.lengthBefore = lengthOf(fileNumber, where);
  const Pending* earlier = latest(fileNumber, r);
  change.before = earlier ? std::optional<std::string>(earlier->after)
                          : files_.storedRecord(fileNumber, r, where);
  change.after = files_.recordBuffer(fileNumber, where);
  pending_.push_back(std::move(change));
}

void LedgerSave::commit(CallSite where) {
  std::vector<RecordChange> changes;
  changes.reserve(pending_.size());
  for (const Pending& change : pending_) {
    changes.push_back({change.operation, change.fileNumber, change.recordNumber,
                       change.lengthBefore, change.before, change.after});
  }
  history_.append(changes, where);
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const Pending& change = pending_[i];
    // Written once, as last added.
    if (latest(change.fileNumber, change.recordNumber) != &change) continue;
    files_.writeRecordUnsynced(change.fileNumber, change.recordNumber, change.after, where);
  }
  pending_.clear();
}

void writeLedgerRecord(RecordFiles& files, LedgerHistory& history, int fileNumber, int r,
                       std::string_view operation, CallSite where) {
  LedgerSave save(files, history);
  save.add(fileNumber, r, operation, where);
  save.commit(where);
}

}  // namespace brambledge
