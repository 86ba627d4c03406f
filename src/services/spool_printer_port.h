// The printer as a spool file: the printer channel's bytes are appended to a
// file in the working directory (LPT1.PRN unless told otherwise), from which
// they can be printed or read.
//
// While it prints, from the first byte after a flush to the next flush, the
// port holds the spool's lock (flock) exclusive: brambledge-pdf reads the
// spool under the lock shared, and empties it under the lock exclusive, so
// it never reads half a report nor empties bytes it has not read.
//
// The file is opened at the first byte of the run, never before, so a run
// that prints nothing leaves no file; it is created when missing and never
// truncated. The bytes sent are gathered and written in pieces: at the
// first line end once 64 KiB are gathered, and at each flush (every wait
// for a key, a stop and the end). The spool holds every line printed before
// a failure, a fatal stop or a break; after a failed write, unwrittenBytes
// tells the printer channel how far the paper got, so that the screen can
// be taken back to that line.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/file_seam.h"
#include "services/printer.h"

namespace brambledge {

inline constexpr const char* kDefaultSpoolPath = "LPT1.PRN";

// True when the file opened as the spool, known by its disk identity, must
// not be printed to (a file of the books reached through a link).
using SpoolRefusal = std::function<bool(const DiskIdentity&)>;

class SpoolPrinterPort : public PrinterPort {
 public:
  // The spool's system calls go through `seam`; a file that `refuses` is
  // never written to.
  SpoolPrinterPort(std::string path, FileSeam& seam, SpoolRefusal refuses = {});
  // Writes what is still kept, unless a write failed, and closes the file.
  ~SpoolPrinterPort() override;

  SpoolPrinterPort(const SpoolPrinterPort&) = delete;
  SpoolPrinterPort& operator=(const SpoolPrinterPort&) = delete;

  // Opens the spool file on the first call, takes its lock at the first call
  // after a flush, and keeps the bytes; writes the kept ones first when the
  // bytes do not fit beside them (a line long with control characters).
  // Returns 0,
  // "Device Unavailable" when the file cannot be opened, is not a regular
  // file (a directory, a device, a pipe), is a link that leads nowhere
  // (never created through) or is refused, or a failed write's error as
  // lineEnded gives it. A break asked for while it waits for the lock
  // stops the program there (ProgramStop), with nothing of the report sent.
  int send(std::string_view bytes) override {
    // Most sends are a few bytes of a line that fit beside the kept ones.
    if (!printing_ || failure_ != 0 || bytes.size() > kKeptCapacity - keptLength_) {
      return sendOpeningOrWriting(bytes);
    }
    std::memcpy(kept_.get() + keptLength_, bytes.data(), bytes.size());
    keptLength_ += bytes.size();
    return 0;
  }

  // Writes the kept bytes to the file once kPiece of them are kept; the
  // lock stays held. Returns 0, "Out of Paper" when the disk is full, the
  // quota is used up or the file reached its size limit, or "Device Fault"
  // for any other failed write. After a failed write the rest of the run is
  // lost: every later call gives the same error and writes nothing.
  int lineEnded() override;

  // Writes the kept bytes whatever their number, then lets the lock go.
  int flush() override;

  std::optional<std::size_t> unwrittenBytes() const override {
    return keptLength_ - keptWritten_ - failedSendKept_;
  }

  // The spool's name and why it could not be opened or written: the
  // system's reason, or that it is no regular file or is refused.
  std::optional<StopCause> failureCause() const override { return failureCause_; }

 private:
  // send's first call after a flush, the calls after a failure and the calls
  // that fill the kept bytes up: kept out of the path of the common send.
  [[gnu::cold]] int sendOpeningOrWriting(std::string_view bytes);
  int open();
  // The error number of a spool that cannot be opened, with its cause.
  int openFailure(int osError, StopCause cause);
  int writeKept();

  std::string path_;
  FileSeam& seam_;
  SpoolRefusal refuses_;
  int fd_ = -1;
  // The spool is open and its lock held: bytes are being printed.
  bool printing_ = false;
  static constexpr std::size_t kPiece = 64 * 1024;
  // Room for the line that gets the kept bytes to kPiece.
  static constexpr std::size_t kKeptCapacity = kPiece + 4096;
  std::unique_ptr<char[]> kept_;  // the first keptLength_ bytes are kept
  std::size_t keptLength_ = 0;
  // After a failed write: how many kept bytes it wrote, and how many the
  // failed send had put among them.
  std::size_t keptWritten_ = 0;
  std::size_t failedSendKept_ = 0;
  int failure_ = 0;  // the failed write's error number; 0 before any
  std::optional<StopCause> failureCause_;
};

}  // namespace brambledge
