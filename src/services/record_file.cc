#include "services/record_file.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "services/control_characters.h"
#include "services/fatal.h"
#include "services/os_errors.h"
#include "services/path_parts.h"

namespace brambledge {
namespace {

constexpr int kHighestFileNumber = 127;
// Record numbers and record lengths are 16-bit integers.
constexpr int kHighestRecordNumber = 32767;
constexpr int kLongestRecord = 32767;
// Reading the file into memory asks for what fstat reported, then for this
// much more at a time until the end is confirmed.
constexpr std::size_t kReadAhead = 4096;

// Bytes that are left unset when a resize makes room for them: a file read
// into them needs no clearing first (the journal's 128,000 bytes at every
// opening).
template <typename T>
struct UnsetAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Arguments>
  void construct(U* at, Arguments&&... arguments) {
    ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
  }
};

}  // namespace

// The disk file's bytes as read and written since.
using DiskBytes = std::vector<char, UnsetAllocator<char>>;

namespace {

bool isUsableName(std::string_view name) {
  return !name.empty() && name.back() != '/' && !holdsControlCharacter(name);
}

// Closes a descriptor on the way out of an opening that stops half-way.
class DescriptorGuard {
 public:
  DescriptorGuard(FileSeam& seam, int descriptor) : seam_(seam), descriptor_(descriptor) {}
  ~DescriptorGuard() {
    if (descriptor_ >= 0) seam_.close(descriptor_);
  }
  DescriptorGuard(const DescriptorGuard&) = delete;
  DescriptorGuard& operator=(const DescriptorGuard&) = delete;
  int release() { return std::exchange(descriptor_, -1); }

 private:
  FileSeam& seam_;
  int descriptor_;
};

// The file's first `limit` bytes (all of it when shorter), in as few preads
// as its size allows: the size fstat reported, then a small read that finds
// the end, or the bytes of a file that grew meanwhile. Bytes past the last
// addressable record are never read: a damaged file of any length costs no
// more than the records it can hold.
DiskBytes readAddressableBytes(FileSeam& seam, int descriptor, std::string_view name,
                               off_t reportedSize, std::size_t limit, CallSite where) {
  DiskBytes bytes;
  try {
    bytes.resize(std::min(reportedSize > 0 ? static_cast<std::size_t>(reportedSize) : 0, limit));
    std::array<char, kReadAhead> beyond;
    std::size_t have = 0;
    for (;;) {
      const bool intoBytes = have < bytes.size();
      char* const target = intoBytes ? bytes.data() + have : beyond.data();
      const std::size_t wanted =
          intoBytes ? bytes.size() - have : std::min(beyond.size(), limit - have);
      if (wanted == 0) return bytes;
      const ssize_t got = retryInterrupted(
          [&] { return seam.pread(descriptor, target, wanted, static_cast<off_t>(have)); });
      if (got < 0) fatalOsError(errno, FileOperation::kRead, name, where);
      if (got == 0) {
        bytes.resize(have);
        return bytes;
      }
      if (!intoBytes) bytes.insert(bytes.end(), beyond.data(), beyond.data() + got);
      have += static_cast<std::size_t>(got);
    }
  } catch (const std::bad_alloc&) {
    fatalError(kOutOfMemory, where);
  }
}

void checkRecordNumber(int r, CallSite where) {
  if (r == 0) fatalError(kBadRecordNumber, where);
  if (r < 0) fatalError(kIllegalFunctionCall, where);
  if (r > kHighestRecordNumber) fatalError(kOverflow, where);
}

}  // namespace

void syncFolderOf(FileSeam& seam, const std::string& path, CallSite where) {
  bool opening = false;
  if (const int error = syncFolderOf(seam, path, opening); error != 0) {
    fatalOsError(error, opening ? FileOperation::kOpen : FileOperation::kWrite, folderOf(path),
                 where);
  }
}

struct RecordFiles::OpenFile {
  int descriptor = -1;
  std::string name;  // the name it was opened by, for the stops on it
  dev_t device = 0;
  ino_t inode = 0;
  std::size_t recordLength = 0;
  std::string buffer;
  bool atEnd = false;
  bool unsynced = false;  // written by writeRecordUnsynced since its last sync
  // The disk file's bytes up to the end of record 32767 (all there is to
  // read), equal to the disk at every moment and shared by every number
  // open on the same disk file.
  std::shared_ptr<DiskBytes> diskBytes;

  std::size_t recordStart(int r) const { return static_cast<std::size_t>(r - 1) * recordLength; }

  void checkInside(const Field& field, CallSite where) const {
    if (field.offset > buffer.size() || field.width > buffer.size() - field.offset) {
      fatalError(kInternalError, where);
    }
  }
};

RecordFiles::RecordFiles(FileSeam& seam) : seam_(seam) {}

RecordFiles::~RecordFiles() {
  // Best effort on the way out of a stop: what is left unsynced has its
  // change on stable storage elsewhere.
  for (const auto& entry : files_) {
    const int descriptor = entry.second->descriptor;
    if (entry.second->unsynced) retryInterrupted([&] { return seam_.fdatasync(descriptor); });
  }
  closeEvery();
}

void RecordFiles::openRecordFile(int fileNumber, std::string_view name, int recordLength,
                                 CallSite where) {
  if (fileNumber < 1 || fileNumber > kHighestFileNumber) fatalError(kBadFileNumber, where);
  if (isOpen(fileNumber)) fatalError(kFileAlreadyOpen, where);
  if (recordLength < 0 || recordLength > kLongestRecord) fatalError(kIllegalFunctionCall, where);
  if (!isUsableName(name)) fatalError(kBadFileNumber, where);

  // Without blocking, so that a FIFO or a device cannot hold the program at
  // the opening before it is found not to be a regular file.
  const std::string path(name);
  const auto openWith = [&](int flags) {
    return retryInterrupted([&] { return seam_.open(path.c_str(), flags, 0666); });
  };
  constexpr int kFlags = O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int descriptor = openWith(kFlags);
  bool created = false;
  if (descriptor < 0 && errno == ENOENT) {
    // Made new, never through a link: where the name is taken meanwhile,
    // or is a link that leads nowhere, it is opened as it now stands.
    descriptor = openWith(kFlags | O_CREAT | O_EXCL);
    created = descriptor >= 0;
    if (descriptor < 0 && errno == EEXIST) {
      descriptor = openWith(kFlags);
      if (descriptor < 0 && errno == ENOENT) fatalError(kBadFileNumber, where);
    }
  }
  if (descriptor < 0) fatalOsError(errno, FileOperation::kOpen, path, where);
  takeOpenFile(fileNumber, descriptor, path, recordLength, created, where);
}

void RecordFiles::openRecordFileOn(int fileNumber, int descriptor, std::string_view name,
                                   int recordLength, CallSite where) {
  if (fileNumber < 1 || fileNumber > kHighestFileNumber) fatalError(kBadFileNumber, where);
  if (isOpen(fileNumber)) fatalError(kFileAlreadyOpen, where);
  if (recordLength < 0 || recordLength > kLongestRecord) fatalError(kIllegalFunctionCall, where);
  if (descriptor < 0) fatalError(kBadFileNumber, where);
  const int own = seam_.fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (own < 0) fatalOsError(errno, FileOperation::kOpen, name, where);
  takeOpenFile(fileNumber, own, std::string(name), recordLength, false, where);
}

void RecordFiles::takeOpenFile(int fileNumber, int descriptor, const std::string& name,
                               int recordLength, bool created, CallSite where) {
  DescriptorGuard guard(seam_, descriptor);
  struct stat status {};
  if (seam_.fstat(descriptor, &status) != 0) fatalOsError(errno, FileOperation::kOpen, name, where);
  if (!S_ISREG(status.st_mode)) fatalError(kBadFileNumber, where);
  const int flags = seam_.fcntl(descriptor, F_GETFL, 0);
  if (flags < 0 || seam_.fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    fatalOsError(errno, FileOperation::kOpen, name, where);
  }
  if (created) syncFolderOf(seam_, name, where);

  auto file = std::make_unique<OpenFile>();
  file->name = name;
  file->device = status.st_dev;
  file->inode = status.st_ino;
  file->recordLength = recordLength == 0 ? kDefaultRecordLength : recordLength;
  file->buffer.assign(file->recordLength, '\0');
  for (const auto& [number, other] : files_) {
    if (other->device == file->device && other->inode == file->inode) {
      file->diskBytes = other->diskBytes;
      break;
    }
  }
  if (!file->diskBytes) {
    const std::size_t addressable =
        static_cast<std::size_t>(kHighestRecordNumber) * file->recordLength;
    file->diskBytes = std::make_shared<DiskBytes>(
        readAddressableBytes(seam_, descriptor, name, status.st_size, addressable, where));
  }
  file->descriptor = guard.release();
  files_.emplace(fileNumber, std::move(file));
}

std::vector<Field> RecordFiles::bindLayout(int fileNumber,
                                           std::initializer_list<std::size_t> widths,
                                           CallSite where) {
  const OpenFile& file = openFile(fileNumber, where);
  std::vector<Field> fields;
  std::size_t offset = 0;
  for (const std::size_t width : widths) {
    if (width > file.recordLength - offset) fatalError(kIllegalFunctionCall, where);
    fields.push_back(Field{fileNumber, offset, width});
    offset += width;
  }
  return fields;
}

void RecordFiles::storeLeft(const Field& field, std::string_view text, CallSite where) {
  OpenFile& file = openFile(field.fileNumber, where);
  file.checkInside(field, where);
  const std::size_t copied = std::min(text.size(), field.width);
  const auto start = file.buffer.begin() + static_cast<std::ptrdiff_t>(field.offset);
  std::copy_n(text.begin(), copied, start);
  std::fill_n(start + static_cast<std::ptrdiff_t>(copied), field.width - copied, ' ');
}

std::string_view RecordFiles::recordBuffer(int fileNumber, CallSite where) const {
  return openFile(fileNumber, where).buffer;
}

std::string RecordFiles::fieldValue(const Field& field, CallSite where) const {
  const OpenFile& file = openFile(field.fileNumber, where);
  file.checkInside(field, where);
  return file.buffer.substr(field.offset, field.width);
}

void RecordFiles::readRecord(int fileNumber, int r, CallSite where) {
  OpenFile& file = openFile(fileNumber, where);
  checkRecordNumber(r, where);
  const DiskBytes& disk = *file.diskBytes;
  const std::size_t start = file.recordStart(r);
  std::fill(file.buffer.begin(), file.buffer.end(), '\0');
  file.atEnd = disk.size() <= start;
  if (!file.atEnd) {
    const std::size_t present = std::min(file.recordLength, disk.size() - start);
    std::copy_n(disk.begin() + static_cast<std::ptrdiff_t>(start), present, file.buffer.begin());
  }
}

void RecordFiles::writeRecord(int fileNumber, int r, CallSite where) {
  OpenFile& file = openFile(fileNumber, where);
  checkRecordNumber(r, where);
  const std::size_t start = file.recordStart(r);
  ++recordsWritten_;

  if (const int error = writeWholeAt(seam_, file.descriptor, file.buffer.data(), file.recordLength,
                                     static_cast<off_t>(start))) {
    failWrite(fileNumber, error, where);
  }

  DiskBytes& disk = *file.diskBytes;
  if (disk.size() < start + file.recordLength) disk.resize(start + file.recordLength, '\0');
  std::copy(file.buffer.begin(), file.buffer.end(),
            disk.begin() + static_cast<std::ptrdiff_t>(start));

  if (retryInterrupted([&] { return seam_.fdatasync(file.descriptor); }) != 0) {
    failWrite(fileNumber, errno, where);
  }
}

void RecordFiles::writeRecordUnsynced(int fileNumber, int r, std::string_view bytes,
                                      CallSite where) {
  OpenFile& file = openFile(fileNumber, where);
  checkRecordNumber(r, where);
  if (bytes.size() != file.recordLength) fatalError(kInternalError, where);
  const std::size_t start = file.recordStart(r);
  ++recordsWritten_;
  file.unsynced = true;
  if (const int error = writeWholeAt(seam_, file.descriptor, bytes.data(), bytes.size(),
                                     static_cast<off_t>(start))) {
    failWrite(fileNumber, error, where);
  }
  DiskBytes& disk = *file.diskBytes;
  if (disk.size() < start + file.recordLength) disk.resize(start + file.recordLength, '\0');
  std::copy(bytes.begin(), bytes.end(), disk.begin() + static_cast<std::ptrdiff_t>(start));
}

void RecordFiles::syncWrites(CallSite where) {
  for (const auto& [number, file] : files_) {
    if (!file->unsynced) continue;
    const int descriptor = file->descriptor;
    if (retryInterrupted([&] { return seam_.fdatasync(descriptor); }) != 0) {
      failWrite(number, errno, where);
    }
    file->unsynced = false;
  }
}

std::optional<std::string> RecordFiles::storedRecord(int fileNumber, int r, CallSite where) const {
  const OpenFile& file = openFile(fileNumber, where);
  checkRecordNumber(r, where);
  const DiskBytes& disk = *file.diskBytes;
  const std::size_t start = file.recordStart(r);
  if (disk.size() <= start) return std::nullopt;
  std::string record(
      disk.begin() + static_cast<std::ptrdiff_t>(start),
      disk.begin() + static_cast<std::ptrdiff_t>(std::min(disk.size(), start + file.recordLength)));
  record.resize(file.recordLength, '\0');
  return record;
}

std::string_view RecordFiles::recordsInPlace(int fileNumber, int count, CallSite where) const {
  const OpenFile& file = openFile(fileNumber, where);
  const DiskBytes& disk = *file.diskBytes;
  if (count < 0 || count > wholeRecords(fileNumber, where)) fatalError(kInternalError, where);
  return std::string_view(disk.data(), static_cast<std::size_t>(count) * file.recordLength);
}

std::size_t RecordFiles::storedBytes(int fileNumber, CallSite where) const {
  return openFile(fileNumber, where).diskBytes->size();
}

bool RecordFiles::atEndOfFile(int fileNumber, CallSite where) const {
  return openFile(fileNumber, where).atEnd;
}

int RecordFiles::wholeRecords(int fileNumber, CallSite where) const {
  const OpenFile& file = openFile(fileNumber, where);
  const std::uint64_t records = wholeRecordsIn(file.diskBytes->size(), file.recordLength);
  return static_cast<int>(std::min<std::uint64_t>(records, kHighestRecordNumber));
}

void RecordFiles::closeAll() {
  syncWrites();
  closeEvery();
}

void RecordFiles::closeEvery() {
  for (const auto& [number, file] : files_) seam_.close(file->descriptor);
  files_.clear();
}

bool RecordFiles::isOpen(int fileNumber) const { return files_.contains(fileNumber); }

RecordFiles::OpenFile& RecordFiles::openFile(int fileNumber, CallSite where) const {
  const auto found = files_.find(fileNumber);
  if (found == files_.end()) fatalError(kBadFileNumber, where);
  return *found->second;
}

void RecordFiles::failWrite(int fileNumber, int osError, CallSite where) {
  // The disk may now hold part of the record, which the in-memory copy does
  // not: the disk file is closed under every number so that nothing reads the
  // two as one.
  const std::shared_ptr<DiskBytes> disk = files_.at(fileNumber)->diskBytes;
  const std::string name = files_.at(fileNumber)->name;
  std::erase_if(files_, [&](const auto& entry) {
    if (entry.second->diskBytes != disk) return false;
    seam_.close(entry.second->descriptor);
    return true;
  });
  fatalOsError(osError, FileOperation::kWrite, name, where);
}

}  // namespace brambledge
