// The operating system's errors, translated to the fatal error numbers.
//
// The record file service meets errno values in three kinds of step, the
// printer's spool in two, and the same errno can mean different things in
// each: no space while creating a file is a full directory, no space while
// writing a full disk, and no space while printing the paper run out.
#pragma once

#include <string_view>

#include "services/call_site.h"

namespace brambledge {

enum class FileOperation {
  kOpen,        // opening or creating a file, examining it (open, fstat, fcntl)
  kRead,        // taking the file's bytes into memory (pread)
  kWrite,       // putting a record on disk or syncing it (pwrite, fdatasync)
  kSpoolOpen,   // the printer's spool: opening it, examining it (open, fstat, fcntl)
  kSpoolWrite,  // the printer's spool: putting printed bytes in it (write)
};

// The fatal error number (fatal.h) for osError met during operation. Every
// errno value gets one; "Disk Media Error" is the catch-all for the record
// files, "Device Fault" for the spool's writes.
int errorNumberForOsError(int osError, FileOperation operation);

// The fatal stop for osError met during operation on the file `fileName`:
// the error number above, with the file's name and the system's reason
// for standard error (StopCause). Never returns.
[[noreturn]] void fatalOsError(int osError, FileOperation operation, std::string_view fileName,
                               CallSite where = {});

}  // namespace brambledge
