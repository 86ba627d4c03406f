// The operating system's errors, translated to the fatal error numbers.
//
// The record file service meets errno values in three kinds of step, and the
// same errno can mean different things in each: no space while creating a
// file is a full directory, no space while writing a full disk.
#pragma once

namespace brambledge {

enum class FileOperation {
  kOpen,   // opening or creating a file, examining it (open, fstat, fcntl)
  kRead,   // taking the file's bytes into memory (pread)
  kWrite,  // putting a record on disk or syncing it (pwrite, fdatasync)
};

// The fatal error number (fatal.h) for osError met during operation. Every
// errno value gets one; "Disk Media Error" is the catch-all.
int errorNumberForOsError(int osError, FileOperation operation);

}  // namespace brambledge
