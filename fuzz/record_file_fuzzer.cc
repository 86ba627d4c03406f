// The record file service over a random file: reads, writes, reopenings and
// a second number on the same file, in a random order. A model of the file's
// bytes is kept beside it. Properties: a read gives the model's 128 bytes at
// the record's place, zero bytes past the end, and the end-of-file flag says
// whether any byte of the record exists; a write changes exactly its record,
// extending the file with zero bytes over a gap; a second number sees the
// first one's writes; record numbers 0 and below stop the program with "Bad
// record number" and "Illegal function call" and change nothing; the disk
// always holds what the model holds.
//
// Input: the first byte gives the number of steps (mod 17), each step is three
// bytes (what to do, then a 16-bit record number, high byte first), and the
// rest of the input is the file's first contents.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "private_folder.h"
#include "services/fatal.h"
#include "services/file_seam.h"
#include "services/record_file.h"

namespace {

using brambledge::ProgramStop;
using brambledge::RecordFiles;

constexpr int kFirst = 1;
constexpr int kSecond = 2;
constexpr std::size_t kLength = brambledge::kDefaultRecordLength;
// Writes go no further than this record, to keep the files small.
constexpr int kHighestWritten = 64;
const std::string& fileName() {
  static const std::string name = brambledge::fuzzing::privateFolder() + "/ledger";
  return name;
}

std::string diskBytes() {
  std::ifstream in(fileName(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string modelRecord(const std::string& model, int r) {
  const std::size_t start = static_cast<std::size_t>(r - 1) * kLength;
  std::string record(kLength, '\0');
  if (start < model.size()) {
    std::copy_n(model.begin() + static_cast<std::ptrdiff_t>(start),
                std::min(kLength, model.size() - start), record.begin());
  }
  return record;
}

// Runs a step that must stop the program with `errorNumber`.
void expectStop(int errorNumber, auto step) {
  try {
    step();
  } catch (const ProgramStop& stop) {
    FUZZ_CHECK(stop.kind() == ProgramStop::Kind::kFatal && stop.errorNumber() == errorNumber);
    return;
  }
  FUZZ_CHECK(false);
}

int badRecordError(int r) {
  return r == 0 ? brambledge::kBadRecordNumber : brambledge::kIllegalFunctionCall;
}

class Session {
 public:
  explicit Session(std::string first)
      : files_(brambledge::systemFileSeam()), model_(std::move(first)) {
    std::ofstream(fileName(), std::ios::binary | std::ios::trunc) << model_;
    files_.openRecordFile(kFirst, fileName());
    field_ = files_.bindLayout(kFirst, {kLength}).front();
  }

  // The whole record buffer of an open file, as one field over all of it.
  std::string buffer(int fileNumber) {
    return files_.fieldValue(files_.bindLayout(fileNumber, {kLength}).front());
  }

  void read(int fileNumber, int r) {
    if (!files_.isOpen(fileNumber)) return;
    const std::string before = buffer(fileNumber);
    if (r <= 0) {
      const bool endBefore = files_.atEndOfFile(fileNumber);
      expectStop(badRecordError(r), [&] { files_.readRecord(fileNumber, r); });
      FUZZ_CHECK(buffer(fileNumber) == before);
      FUZZ_CHECK(files_.atEndOfFile(fileNumber) == endBefore);
      return;
    }
    files_.readRecord(fileNumber, r);
    FUZZ_CHECK(buffer(fileNumber) == modelRecord(model_, r));
    const std::size_t start = static_cast<std::size_t>(r - 1) * kLength;
    FUZZ_CHECK(files_.atEndOfFile(fileNumber) == (model_.size() <= start));
  }

  void write(int r, char fill) {
    if (r <= 0) {
      expectStop(badRecordError(r), [&] { files_.writeRecord(kFirst, r); });
      FUZZ_CHECK(diskBytes() == model_);
      return;
    }
    r = (r - 1) % kHighestWritten + 1;
    // Part of the buffer as it stands, part new: a stored text and its blanks.
    files_.storeLeft(field_, std::string(static_cast<std::uint8_t>(fill) % kLength, fill));
    const std::string record = buffer(kFirst);
    files_.writeRecord(kFirst, r);
    const std::size_t start = static_cast<std::size_t>(r - 1) * kLength;
    if (model_.size() < start + kLength) model_.resize(start + kLength, '\0');
    model_.replace(start, kLength, record);
  }

  void reopen() {
    files_.closeAll();
    FUZZ_CHECK(diskBytes() == model_);
    files_.openRecordFile(kFirst, fileName());
    field_ = files_.bindLayout(kFirst, {kLength}).front();
    FUZZ_CHECK(buffer(kFirst) == std::string(kLength, '\0'));
  }

  void openSecond() {
    if (!files_.isOpen(kSecond)) files_.openRecordFile(kSecond, fileName());
  }

  void finish() {
    FUZZ_CHECK(diskBytes() == model_);
    files_.closeAll();
  }

 private:
  RecordFiles files_;
  brambledge::Field field_;
  std::string model_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brambledge::fuzzing::privateFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t steps = std::min<std::size_t>(data[0] % 17, (size - 1) / 3);
  const std::size_t contentStart = 1 + steps * 3;
  Session session(
      std::string(reinterpret_cast<const char*>(data) + contentStart, size - contentStart));
  for (std::size_t i = 0; i < steps; ++i) {
    const std::uint8_t* step = data + 1 + i * 3;
    const int r = static_cast<std::int16_t>((step[1] << 8) | step[2]);
    switch (step[0] % 5) {
      case 0:
        session.read(kFirst, r);
        break;
      case 1:
        session.write(r, static_cast<char>(step[0]));
        break;
      case 2:
        session.reopen();
        break;
      case 3:
        session.openSecond();
        break;
      case 4:
        session.read(kSecond, r);
        break;
    }
  }
  session.finish();
  return 0;
}
