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
// truncated. Bytes are kept and written in runs, at every flush and whenever
// kLongestRun bytes are kept: the program flushes before it waits for a key
// and when it stops or ends, so what was printed before a fatal error or a
// break is in the file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "services/printer.h"

namespace brambledge {

inline constexpr const char* kDefaultSpoolPath = "LPT1.PRN";

class SpoolPrinterPort : public PrinterPort {
 public:
  explicit SpoolPrinterPort(std::string path = kDefaultSpoolPath);
  // Writes what is still kept, ignoring a failure, and closes the file.
  ~SpoolPrinterPort() override;

  SpoolPrinterPort(const SpoolPrinterPort&) = delete;
  SpoolPrinterPort& operator=(const SpoolPrinterPort&) = delete;

  // Opens the spool file on the first call and keeps the bytes for the next
  // flush, writing what is kept first when the bytes would take it past
  // kLongestRun. Returns 0, "Device Unavailable" when the file cannot be
  // opened or is not a regular file (a directory, a device, a pipe), or a
  // failed write's error as flush gives it.
  int send(std::string_view bytes) override;

  // Writes the kept bytes to the file. Returns 0, "Out of Paper" when the
  // disk is full, the quota is used up or the file reached its size limit,
  // or "Device Fault" for any other failed write.
  int flush() override;

 private:
  // send's first call and the calls that need more room: kept out of the
  // path of a run that fits.
  [[gnu::cold]] int sendOpeningOrGrowing(std::string_view bytes);
  int open();
  int writeKept();

  std::string path_;
  int fd_ = -1;
  // The spool is open and its lock held: bytes are being printed.
  bool printing_ = false;
  static constexpr std::size_t kLongestRun = 64 * 1024;
  // The bytes kept for the next flush: the first keptLength_ of kept_, which
  // holds keptCapacity_ bytes: the longest run (or the one send that is
  // longer). It is taken at the first byte and never filled beforehand, so
  // only the pages a run writes are touched.
  std::unique_ptr<char[]> kept_;
  std::size_t keptCapacity_ = 0;
  std::size_t keptLength_ = 0;
};

}  // namespace brambledge
