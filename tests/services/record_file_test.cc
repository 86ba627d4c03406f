/*
 * Checks RecordFiles against real files in a folder made new for each test: numbered records of
 * fixed length, fields laid over a file's record buffer, and the stop that follows when the system
 * refuses a call. Text goes through storeLeft into the buffer and through writeRecord to the disk,
 * where a plain stream reads it back for comparison. Where a refusal or a count of system calls
 * matters, a FaultyFileSeam takes the place of the system's own seam. A file has to be opened
 * under a number before its layout, buffer or records can be used.
 */
#include "services/record_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

#include "services/fatal.h"
#include "support/fatal_error_of.h"
#include "support/faulty_file_seam.h"

namespace brambledge {
namespace {

using testing::fatalErrorOf;

// The record length in bytes that the tests expect when a file is opened with length 0.
constexpr std::size_t kRecord = 128;

// The whole record buffer of an open file.
std::string wholeBuffer(const RecordFiles& files, int fileNumber) {
  return std::string(files.recordBuffer(fileNumber));
}

// Descriptors this process holds open, to show that a refused opening leaves
// none behind.
int openDescriptorCount() {
  // The listing holds a descriptor of its own and counts it too. That is the same in each count,
  // so tests compare a count from before with one from after and do not rely on the number itself.
  const std::filesystem::directory_iterator entries("/proc/self/fd");
  return static_cast<int>(std::distance(begin(entries), end(entries)));
}

// Bytes that tell every position of a file apart.
std::string patternBytes(std::size_t length) {
  std::string bytes(length, '\0');
  // The letters repeat every 23 bytes, and 23 shares no factor with 128, so neighbouring records
  // start differently: record 1 with 'A', record 2 with 'N' because 128 % 23 is 13. A read from
  // the wrong offset therefore shows.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('A' + i % 23);
  return bytes;
}

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs the string's own buffer, and folder_ takes
    // the name once that has succeeded.
    std::string folder = (std::filesystem::temp_directory_path() / "brambledge-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr) << std::strerror(errno);
    folder_ = folder;
  }
  // Each test has its own folder, so names such as JOURNAL can be used again without meeting an
  // earlier test's file.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(std::string_view name) const { return (folder_ / name).string(); }

  static std::string diskBytes(const std::string& path) {
    // Reads past RecordFiles and whatever it keeps in memory. A file that cannot be opened gives
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static void putOnDisk(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the next statement opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  // Writes records 1 to count, record r filled with the letter 'a' + r - 1.
  static void writeLetterRecords(RecordFiles& files, int fileNumber, int count) {
    // One field over the whole buffer makes each storeLeft replace all 128 bytes, leaving nothing
    // of the record before.
    const Field whole = files.bindLayout(fileNumber, {kRecord})[0];
    for (int r = 1; r <= count; ++r) {
      files.storeLeft(whole, std::string(kRecord, static_cast<char>('a' + r - 1)));
      files.writeRecord(fileNumber, r);
    }
  }

  // The bytes writeLetterRecords should leave in a new file: for a count of 2, 128 times 'a' and
  // then 128 times 'b'.
  static std::string letterRecords(int count) {
    std::string bytes;
    for (int r = 1; r <= count; ++r) bytes += std::string(kRecord, static_cast<char>('a' + r - 1));
    return bytes;
  }

  std::filesystem::path folder_;
};

TEST_F(RecordFileTest, MissingFileIsCreatedEmptyAndReadsAsZeroBytesAtTheEnd) {
  RecordFiles files(systemFileSeam());
  files.openRecordFile(3, path("LEDGERN"), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(path("LEDGERN")));
  EXPECT_EQ(std::filesystem::file_size(path("LEDGERN")), 0u);
  EXPECT_EQ(wholeBuffer(files, 3), std::string(kRecord, '\0'));
  // Opening does not set the end flag, even for an empty file; the read that finds no byte does.
  EXPECT_FALSE(files.atEndOfFile(3));

  files.readRecord(3, 1);
  EXPECT_EQ(wholeBuffer(files, 3), std::string(kRecord, '\0'));
  EXPECT_TRUE(files.atEndOfFile(3));
}

TEST_F(RecordFileTest, ReadGivesTheBytesOnDiskAndZerosPastTheEnd) {
  // bytesPresent is how many bytes of record r the file holds, and atEnd is expected only when
  // that is 0. A recordLength of 0 asks for the default.
  struct Case {
    const char* label;
    std::size_t fileLength;
    int recordLength;
    int r;
    std::size_t bytesPresent;
    bool atEnd;
  };
  // A record cut short is not the end of the file. With 200 bytes, record 2 starts at 128 and has
  // 72 bytes; with 25 bytes in records of 10, record 3 starts at 20 and has 5.
  const Case cases[] = {
      {"empty file", 0, 0, 1, 0, true},
      {"256, record 2", 256, 0, 2, 128, false},
      {"256, record 3", 256, 0, 3, 0, true},
      {"384, record 1", 384, 0, 1, 128, false},
      {"384, record 3", 384, 0, 3, 128, false},
      {"384, record 4", 384, 0, 4, 0, true},
      {"384, record 9", 384, 0, 9, 0, true},
      {"640, record 5", 640, 0, 5, 128, false},
      {"640, record 6", 640, 0, 6, 0, true},
      {"record cut short", 200, 0, 2, 72, false},
      {"one byte of the record", 257, 0, 3, 1, false},
      {"10-byte records", 25, 10, 3, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string onDisk = patternBytes(c.fileLength);
    putOnDisk(path("FILE"), onDisk);
    RecordFiles files(systemFileSeam());
    files.openRecordFile(1, path("FILE"), c.recordLength);
    const std::size_t length = c.recordLength == 0 ? kRecord : c.recordLength;
    // A record read before makes sure the buffer is cleared, not left over.
    files.readRecord(1, 1);
    files.readRecord(1, c.r);

    std::string expected(length, '\0');
    // Without the check, a record far past the end would make copy throw: record 9 of the 384-byte
    // file would start at 1024, beyond the string.
    if (c.bytesPresent > 0) onDisk.copy(expected.data(), c.bytesPresent, (c.r - 1) * length);
    EXPECT_EQ(wholeBuffer(files, 1), expected);
    EXPECT_EQ(files.atEndOfFile(1), c.atEnd);
  }
}

TEST_F(RecordFileTest, WritingBeyondTheEndLeavesAGapOfZeroRecords) {
  RecordFiles files(systemFileSeam());
  files.openRecordFile(1, path("JOURNAL"), 0);
  // The field covers the first 8 bytes. The other 120 are still the zeros the buffer got at
  // opening, and they are written with it.
  const Field date = files.bindLayout(1, {8})[0];
  files.storeLeft(date, "01/02/87");
  files.writeRecord(1, 5);

  const std::string record = "01/02/87" + std::string(kRecord - 8, '\0');
  // Record 5 starts at 4 * 128 = 512, so the file grows from nothing to 640 bytes.
  EXPECT_EQ(diskBytes(path("JOURNAL")), std::string(4 * kRecord, '\0') + record);

  // The same through the copy kept in memory and through a fresh opening.
  RecordFiles fresh(systemFileSeam());
  fresh.openRecordFile(1, path("JOURNAL"), 0);
  for (RecordFiles* reader : {&files, &fresh}) {
    // The gap reads as zeros just as a record past the end does; the end flag is what tells the
    // two apart.
    for (int r = 1; r <= 4; ++r) {
      reader->readRecord(1, r);
      EXPECT_EQ(wholeBuffer(*reader, 1), std::string(kRecord, '\0')) << r;
      EXPECT_FALSE(reader->atEndOfFile(1)) << r;
    }
    reader->readRecord(1, 5);
    EXPECT_EQ(wholeBuffer(*reader, 1), record);
    EXPECT_FALSE(reader->atEndOfFile(1));
    reader->readRecord(1, 6);
    EXPECT_TRUE(reader->atEndOfFile(1));
  }
}

TEST_F(RecordFileTest, EveryWriteIsOnDiskAndSyncedWhenWriteRecordReturns) {
  FaultyFileSeam seam;
  RecordFiles files(seam);
  files.openRecordFile(1, path("JOURNAL"), 0);
  // The new file's folder entry is synced once; an existing file needs none.
  EXPECT_EQ(seam.callCount(SeamCall::kFdatasync), 1);
  files.openRecordFile(2, path("JOURNAL"), 0);
  EXPECT_EQ(seam.callCount(SeamCall::kFdatasync), 1);

  writeLetterRecords(files, 1, 2);
  EXPECT_EQ(diskBytes(path("JOURNAL")), letterRecords(2));
  // One sync for each of the two records, on top of the one at opening.
  EXPECT_EQ(seam.callCount(SeamCall::kFdatasync), 3);

  // Overwriting in place keeps the length.
  const Field whole = files.bindLayout(1, {kRecord})[0];
  // storeLeft pads with spaces, not zeros, so record 1 becomes an X and 127 spaces while record 2
  // keeps its letters.
  files.storeLeft(whole, "X");
  files.writeRecord(1, 1);
  EXPECT_EQ(diskBytes(path("JOURNAL")),
            "X" + std::string(kRecord - 1, ' ') + letterRecords(2).substr(kRecord));
  EXPECT_EQ(seam.callCount(SeamCall::kFdatasync), 4);
}

// Each step's refusal stops with the file's name and the system's reason
// beside the numbered message, for standard error.
TEST_F(RecordFileTest, AStopOnARefusedFileCarriesItsNameAndTheReason) {
  const std::string journal = path("JOURNAL");
  // The file is there beforehand, so opening it syncs no folder and the first sync to fail is the
  // one after the write.
  putOnDisk(journal, letterRecords(1));
  const struct {
    const char* label;
    SeamCall call;
    int osError;
    std::string line;
  } cases[] = {
      {"open", SeamCall::kOpen, EACCES, "Too many files at address "},
      {"read", SeamCall::kPread, EIO, "Disk Media Error at address "},
      {"write", SeamCall::kPwrite, EROFS, "Disk Write Protect at address "},
      {"sync", SeamCall::kFdatasync, EPERM, "Disk Write Protect at address "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FaultyFileSeam seam;
    seam.failNthCall(c.call, 1, c.osError);
    RecordFiles files(seam);
    // The open and read faults strike in openRecordFile, the write and sync faults in the first
    // writeRecord, so one block has to hold both calls.
    try {
      files.openRecordFile(1, journal, 0);
      writeLetterRecords(files, 1, 1);
      FAIL() << "no stop";
    } catch (const ProgramStop& stop) {
      ASSERT_TRUE(stop.cause().has_value());
      EXPECT_EQ(stop.cause()->fileName, journal);
      EXPECT_EQ(stop.cause()->reason, std::strerror(c.osError));
      EXPECT_TRUE(stop.reportLine().starts_with(c.line)) << stop.reportLine();
      EXPECT_TRUE(
          stop.reportLine().ends_with(" (" + journal + ": " + std::strerror(c.osError) + ")"))
          << stop.reportLine();
    }
  }
}

TEST_F(RecordFileTest, ReadsAreServedFromMemoryTakenAtOpening) {
  const std::string onDisk = patternBytes(1000 * kRecord);
  putOnDisk(path("JOURNAL"), onDisk);
  FaultyFileSeam seam;
  RecordFiles files(seam);
  files.openRecordFile(1, path("JOURNAL"), 0);
  // The 128000 bytes must come in with three reads at most, which rules out a read for each
  // record.
  const int readsAtOpening = seam.callCount(SeamCall::kPread);
  EXPECT_LE(readsAtOpening, 3);

  // A report reading the journal once per account.
  for (int pass = 0; pass < 100; ++pass) {
    // Record 1001 is one past the end; finding that out must not go to the disk either.
    for (int r = 1; r <= 1001; ++r) files.readRecord(1, r);
  }
  EXPECT_EQ(seam.callCount(SeamCall::kPread), readsAtOpening);
  for (const int r : {1, 500, 1000}) {
    files.readRecord(1, r);
    EXPECT_EQ(wholeBuffer(files, 1), onDisk.substr((r - 1) * kRecord, kRecord));
  }
}

TEST_F(RecordFileTest, OneDiskFileUnderTwoNumbersHasTwoBuffersAndOneContent) {
  RecordFiles files(systemFileSeam());
  files.openRecordFile(1, path("LEDGER"), 0);
  // Another spelling of the same path: the disk file, not the name, is shared.
  files.openRecordFile(2, folder_.string() + "/./LEDGER", 0);
  const Field first = files.bindLayout(1, {4})[0];
  const Field second = files.bindLayout(2, {4})[0];

  files.storeLeft(first, "ONE");
  // The store reached the buffer of number 1 alone, and the next check shows that writing the
  // record does not carry it over. Number 2 sees the change when it reads the record.
  EXPECT_EQ(files.fieldValue(second), std::string(4, '\0'));
  files.writeRecord(1, 1);
  EXPECT_EQ(files.fieldValue(second), std::string(4, '\0'));

  files.readRecord(2, 1);
  EXPECT_EQ(files.fieldValue(second), "ONE ");
  EXPECT_FALSE(files.atEndOfFile(2));
  files.storeLeft(second, "TWO");
  files.writeRecord(2, 2);
  files.readRecord(1, 2);
  EXPECT_EQ(files.fieldValue(first), "TWO ");
  // Record 1 written through one number and record 2 through the other make a single file of 256
  // bytes.
  EXPECT_EQ(std::filesystem::file_size(path("LEDGER")), 2 * kRecord);
}

TEST_F(RecordFileTest, BadRecordNumberChangesNeitherBufferNorFile) {
  struct Case {
    int r;
    int error;
  };
  // Zero, negative numbers and numbers above 32767 each have their own error; 32767 itself is
  // accepted, as the end of the test shows.
  const Case cases[] = {
      {0, kBadRecordNumber},
      {-1, kIllegalFunctionCall},
      {-32768, kIllegalFunctionCall},
      {32768, kOverflow},
  };
  RecordFiles files(systemFileSeam());
  files.openRecordFile(1, path("JOURNAL"), 0);
  writeLetterRecords(files, 1, 2);
  const Field head = files.bindLayout(1, {5})[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    files.readRecord(1, 2);
    // Cut to CHANG and never written, so the buffer now differs from the disk. A refused call that
    // reloaded the buffer or wrote it out would be noticed below.
    files.storeLeft(head, "CHANGED");
    const std::string buffer = wholeBuffer(files, 1);

    EXPECT_EQ(fatalErrorOf([&] { files.readRecord(1, c.r); }), c.error);
    EXPECT_EQ(fatalErrorOf([&] { files.writeRecord(1, c.r); }), c.error);
    EXPECT_EQ(wholeBuffer(files, 1), buffer);
    // The flag still belongs to the good read of record 2 at the top of the loop.
    EXPECT_FALSE(files.atEndOfFile(1));
    EXPECT_EQ(diskBytes(path("JOURNAL")), letterRecords(2));
  }
  files.readRecord(1, 32767);
  EXPECT_TRUE(files.atEndOfFile(1));
}

TEST_F(RecordFileTest, FileNumbersAndLayoutsAreChecked) {
  RecordFiles files(systemFileSeam());
  // The numbers on either side of the accepted range, which runs from 1 to 127.
  for (const int fileNumber : {0, -1, 128}) {
    EXPECT_EQ(fatalErrorOf([&] { files.openRecordFile(fileNumber, path("F"), 0); }), kBadFileNumber)
        << fileNumber;
  }
  files.openRecordFile(127, path("F"), 0);
  EXPECT_EQ(fatalErrorOf([&] { files.openRecordFile(127, path("G"), 0); }), kFileAlreadyOpen);
  // A number already in use is refused before the disk is touched, so no empty file is left
  // behind.
  EXPECT_FALSE(std::filesystem::exists(path("G")));
  EXPECT_EQ(fatalErrorOf([&] { files.openRecordFile(1, path("G"), -1); }), kIllegalFunctionCall);

  // The widths add up to exactly 128, and each field starts where the one before it ends. The
  // later widths 100 and 29 make 129, one byte too many, and are refused.
  const std::vector<Field> fields = files.bindLayout(127, {20, 2, 106});
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[1].offset, 20u);
  EXPECT_EQ(fields[2].offset, 22u);
  EXPECT_EQ(fatalErrorOf([&] { files.bindLayout(127, {100, 29}); }), kIllegalFunctionCall);

  // Numbers that are not open.
  EXPECT_EQ(fatalErrorOf([&] { files.readRecord(1, 1); }), kBadFileNumber);
  EXPECT_EQ(fatalErrorOf([&] { files.writeRecord(1, 1); }), kBadFileNumber);
  EXPECT_EQ(fatalErrorOf([&] { files.atEndOfFile(1); }), kBadFileNumber);
  EXPECT_EQ(fatalErrorOf([&] { files.bindLayout(1, {1}); }), kBadFileNumber);

  // Closing a second time, with nothing open, must do no harm.
  files.closeAll();
  files.closeAll();
  EXPECT_FALSE(files.isOpen(127));
  EXPECT_EQ(fatalErrorOf([&] { files.storeLeft(fields[0], "X"); }), kBadFileNumber);
  // A field bound before a reopening with shorter records lies outside the buffer.
  files.openRecordFile(127, path("F"), 64);
  // fields[2] runs from byte 22 to 128 and no longer fits in 64 bytes, while fields[0] ends at
  // byte 20 and stays usable.
  EXPECT_EQ(fatalErrorOf([&] { files.storeLeft(fields[2], "X"); }), kInternalError);
  files.storeLeft(fields[0], "STILL INSIDE");
}

TEST_F(RecordFileTest, NamesThisPlatformCannotUseAreRefused) {
  ASSERT_EQ(mkfifo(path("FIFO").c_str(), 0600), 0);
  std::filesystem::create_directory(path("FOLDER"));
  struct Case {
    const char* label;
    std::string name;
    int error;
  };
  // A missing folder is the one case here with a different error. The zero byte is added as a
  // string of length 1, because a literal would end there.
  const Case cases[] = {
      {"empty", "", kBadFileNumber},
      {"control character", path("LED\x01GER"), kBadFileNumber},
      {"tab", path("LED\tGER"), kBadFileNumber},
      {"zero byte", path("LED") + std::string(1, '\0') + "GER", kBadFileNumber},
      {"trailing slash", path("LEDGER") + "/", kBadFileNumber},
      {"directory", path("FOLDER"), kBadFileNumber},
      {"FIFO", path("FIFO"), kBadFileNumber},
      {"device", "/dev/null", kBadFileNumber},
      {"missing folder", path("NOFOLDER/LEDGER"), kTooManyFiles},
  };
  const int descriptorsBefore = openDescriptorCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RecordFiles files(systemFileSeam());
    EXPECT_EQ(fatalErrorOf([&] { files.openRecordFile(1, c.name, 0); }), c.error);
    EXPECT_FALSE(files.isOpen(1));
    // The RecordFiles object is still alive here, so the refusal itself must have closed what it
    // opened, not the destructor.
    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
  }
  // A name cut at its zero byte would have created LED, and one stripped of its slash LEDGER.
  EXPECT_FALSE(std::filesystem::exists(path("LED")));
  EXPECT_FALSE(std::filesystem::exists(path("LEDGER")));
}

TEST_F(RecordFileTest, StoreLeftCutsOrPadsAndTouchesNothingElse) {
  struct Case {
    std::string_view text;
    std::size_t width;
    std::string_view stored;
  };
  const Case cases[] = {
      {"ABCDEFGHIJKL", 10, "ABCDEFGHIJ"},
      {"AB", 4, "AB  "},
      {"", 4, "    "},
      {"ABCD", 4, "ABCD"},
  };
  putOnDisk(path("FILE"), patternBytes(kRecord));
  RecordFiles files(systemFileSeam());
  files.openRecordFile(1, path("FILE"), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Reads the pattern back in for each case, so that bytes changed by the case before do not
    // count as untouched.
    files.readRecord(1, 1);
    const std::string before = wholeBuffer(files, 1);
    // The 3 bytes in front put the tested field in the middle of the buffer, with neighbours on
    // both sides that a wrong offset or width would damage.
    const std::vector<Field> fields = files.bindLayout(1, {3, c.width});
    files.storeLeft(fields[1], c.text);
    EXPECT_EQ(files.fieldValue(fields[1]), c.stored);
    std::string expected = before;
    // The stored text is exactly as long as the field, so the expected buffer keeps its 128 bytes.
    expected.replace(3, c.width, c.stored);
    EXPECT_EQ(wholeBuffer(files, 1), expected);
  }
}

// One refused system call: the call that fails, the errno it fails with, and the error number the
// program must stop with. Both fault suites below use it.
struct FaultCase {
  const char* label;
  SeamCall call;
  int osError;
  int error;
};

// The label alone, so that the listed test names stay the same from run to run.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.label; }

// Joins the temporary folder of RecordFileTest with one FaultCase per test.
class OpeningFaultTest : public RecordFileTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(OpeningFaultTest, StopsByTheMappingAndLeavesNothingOpen) {
  const FaultCase& c = GetParam();
  putOnDisk(path("LEDGER"), letterRecords(2));
  const int descriptorsBefore = openDescriptorCount();
  FaultyFileSeam seam;
  RecordFiles files(seam);
  seam.failNthCall(c.call, 1, c.osError);
  EXPECT_EQ(fatalErrorOf([&] { files.openRecordFile(1, path("LEDGER"), 0); }), c.error);
  EXPECT_FALSE(files.isOpen(1));
  // In the fstat, fcntl and read cases the file has already been opened when the fault comes, so
  // its descriptor has to be given back on the way out.
  EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
  EXPECT_EQ(diskBytes(path("LEDGER")), letterRecords(2));
}

// The label ends the test's name, so it must be unique in its suite and made of letters, digits
// and underscores. The errno alone does not decide the error: EIO is a media error here but a
// device error when writing.
INSTANTIATE_TEST_SUITE_P(
    Mapping, OpeningFaultTest,
    ::testing::Values(FaultCase{"OpenDenied", SeamCall::kOpen, EACCES, kTooManyFiles},
                      FaultCase{"OpenNotPermitted", SeamCall::kOpen, EPERM, kTooManyFiles},
                      FaultCase{"DirectoryFull", SeamCall::kOpen, ENOSPC, kTooManyFiles},
                      FaultCase{"TooManyOpen", SeamCall::kOpen, EMFILE, kTooManyFiles},
                      FaultCase{"ReadOnlyFileSystem", SeamCall::kOpen, EROFS, kDiskWriteProtect},
                      FaultCase{"NoMedium", SeamCall::kOpen, ENOMEDIUM, kDiskNotReady},
                      FaultCase{"ExamineFails", SeamCall::kFstat, EIO, kDiskMediaError},
                      FaultCase{"FlagsFail", SeamCall::kFcntl, EIO, kDiskMediaError},
                      FaultCase{"ReadFails", SeamCall::kPread, EIO, kDiskMediaError}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RecordFileTest, FaultWhileCreatingAFileStopsByTheMapping) {
  struct Case {
    const char* label;
    SeamCall call;
    int nth;
    int osError;
    int error;
  };
  // The calls: open the file, create it, open its folder, sync the folder.
  const Case cases[] = {
      {"directory full", SeamCall::kOpen, 2, ENOSPC, kTooManyFiles},
      {"folder unreadable", SeamCall::kOpen, 3, EACCES, kTooManyFiles},
      {"folder sync fails", SeamCall::kFdatasync, 1, EIO, kDeviceIoError},
  };
  const int descriptorsBefore = openDescriptorCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // An earlier case may have got as far as creating the file. Were it still there, the first
    // open would succeed and the fault would wait for a call that never comes.
    std::filesystem::remove(path("NEW"));
    FaultyFileSeam seam;
    RecordFiles files(seam);
    seam.failNthCall(c.call, c.nth, c.osError);
    EXPECT_EQ(fatalErrorOf([&] { files.openRecordFile(1, path("NEW"), 0); }), c.error);
    EXPECT_FALSE(files.isOpen(1));
    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
  }
}

class WritingFaultTest : public RecordFileTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WritingFaultTest, ClosesTheFileAndKeepsTheRecordsWrittenBefore) {
  const FaultCase& c = GetParam();
  FaultyFileSeam seam;
  RecordFiles files(seam);
  files.openRecordFile(1, path("JOURNAL"), 0);
  // Numbers 1 and 2 share one disk file and number 3 has another, to show how far the closing
  // after a fault reaches.
  files.openRecordFile(2, path("JOURNAL"), 0);
  files.openRecordFile(3, path("COMPANY"), 0);
  writeLetterRecords(files, 1, 2);

  // The seam counts from the moment it is armed, so 1 means the next such call, after the two good
  // records and their syncs.
  seam.failNthCall(c.call, 1, c.osError);
  // The stop must name the line of the writeRecord call, three lines below this one. Adding or
  // removing a line between the two makes the number wrong.
  const unsigned callLine = __LINE__ + 3;
  try {
    files.storeLeft(files.bindLayout(1, {3})[0], "NEW");
    files.writeRecord(1, 3);
    FAIL() << "no fatal stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.errorNumber(), c.error);
    EXPECT_EQ(stop.location(), locationText(CallSite(__FILE__, callLine)));
  }
  EXPECT_FALSE(files.isOpen(1));
  // Number 2 is closed along with number 1 because both stand for the file that failed; number 3
  // goes on.
  EXPECT_FALSE(files.isOpen(2));
  EXPECT_TRUE(files.isOpen(3));
  files.closeAll();
  const std::string onDisk = diskBytes(path("JOURNAL"));
  // Compares just the first 256 bytes, since a sync fault comes after record 3 has been written
  // and may leave its bytes in the file.
  EXPECT_EQ(onDisk.substr(0, 2 * kRecord), letterRecords(2));
}

// ENOSPC, EDQUOT and EFBIG all count as a full disk, and a failed sync is mapped like a failed
// write. An errno with no meaning of its own here, such as EBADF, becomes a media error.
INSTANTIATE_TEST_SUITE_P(
    Mapping, WritingFaultTest,
    ::testing::Values(FaultCase{"NoSpace", SeamCall::kPwrite, ENOSPC, kDiskFull},
                      FaultCase{"QuotaExceeded", SeamCall::kPwrite, EDQUOT, kDiskFull},
                      FaultCase{"FileTooLarge", SeamCall::kPwrite, EFBIG, kDiskFull},
                      FaultCase{"DeviceError", SeamCall::kPwrite, EIO, kDeviceIoError},
                      FaultCase{"ReadOnly", SeamCall::kPwrite, EROFS, kDiskWriteProtect},
                      FaultCase{"NotPermitted", SeamCall::kPwrite, EPERM, kDiskWriteProtect},
                      FaultCase{"Unexpected", SeamCall::kPwrite, EBADF, kDiskMediaError},
                      FaultCase{"SyncDeviceError", SeamCall::kFdatasync, EIO, kDeviceIoError},
                      FaultCase{"SyncNoSpace", SeamCall::kFdatasync, ENOSPC, kDiskFull}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RecordFileTest, DiskFullShowsItsMessageAfterAnEmptyLine) {
  FaultyFileSeam seam;
  RecordFiles files(seam);
  files.openRecordFile(1, path("JOURNAL"), 0);
  seam.failNthCall(SeamCall::kPwrite, 1, ENOSPC);
  try {
    files.writeRecord(1, 1);
    FAIL() << "no fatal stop";
  } catch (const ProgramStop& stop) {
    const std::string text = stop.screenText();
    // The X's hold the place of the 9-character location: 22 characters before it, 9 for it and 2
    // line ends make 33. The length is asserted first because the substr positions below rely on
    // it.
    ASSERT_EQ(text.size(), std::string_view("\nDisk full at address XXXX:XXXX\n\n").size());
    EXPECT_EQ(text.substr(0, 22), "\nDisk full at address ");
    EXPECT_EQ(text.substr(22, 9), stop.location());
    EXPECT_EQ(text.substr(31), "\n\n");
    EXPECT_EQ(stop.exitStatus(), 1);
  }
}

TEST_F(RecordFileTest, InterruptedCallsAreMadeAgain) {
  FaultyFileSeam seam;
  RecordFiles files(seam);
  seam.failNthCall(SeamCall::kOpen, 1, EINTR);
  seam.failNthCall(SeamCall::kPread, 1, EINTR);
  files.openRecordFile(1, path("JOURNAL"), 0);
  // Creating the file has already synced its folder, so the syncs of the write are counted from
  // here.
  const int syncsAtOpening = seam.callCount(SeamCall::kFdatasync);
  seam.failNthCall(SeamCall::kPwrite, 1, EINTR);
  seam.failNthCall(SeamCall::kFdatasync, 1, EINTR);
  writeLetterRecords(files, 1, 1);
  EXPECT_EQ(diskBytes(path("JOURNAL")), letterRecords(1));
  // One call that was interrupted and one that repeated it, for a single record; the sync below
  // doubles in the same way.
  EXPECT_EQ(seam.callCount(SeamCall::kPwrite), 2);
  EXPECT_EQ(seam.callCount(SeamCall::kFdatasync), syncsAtOpening + 2);
}

// A real limit on the file's size, in a child so that the limit dies with it:
// the third record is cut short by the limit, and the write goes on to fail.
TEST_F(RecordFileTest, FileSizeLimitGivesDiskFullAndKeepsEarlierRecords) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The signal's default action would kill the child. Ignored, it lets the write fail with
    // EFBIG, which the program can report.
    signal(SIGXFSZ, SIG_IGN);
    // The limit is 320 bytes. Record 3 starts at 256, so 64 of its bytes fit and the attempt to
    // write the rest fails.
    const rlimit limit{2 * kRecord + 64, 2 * kRecord + 64};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(90);
    // The exit code tells the parent what happened: 0 for the expected stop, 90 if the limit could
    // not be set, 91 if no stop came, 92 for another exception, and 100 plus the error number for
    // another stop.
    int exitCode = 91;
    try {
      RecordFiles files(systemFileSeam());
      files.openRecordFile(1, path("JOURNAL"), 0);
      writeLetterRecords(files, 1, 3);
    } catch (const ProgramStop& stop) {
      exitCode = stop.errorNumber() == kDiskFull ? 0 : 100 + stop.errorNumber();
    } catch (...) {
      exitCode = 92;
    }
    // Leaves without running the rest of the test in the child, whose TearDown would remove the
    // folder the parent still has to look at.
    _exit(exitCode);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code has a meaning only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string onDisk = diskBytes(path("JOURNAL"));
  // Up to 64 bytes of the third record may follow, so only the two complete records are compared.
  EXPECT_EQ(onDisk.substr(0, 2 * kRecord), letterRecords(2));
}

}  // namespace
}  // namespace brambledge
