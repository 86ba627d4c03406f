#include "services/os_errors.h"

#include <cerrno>

#include "services/fatal.h"

namespace brambledge {

// The whole mapping, one row per group of errno values:
//
//   errno                          open                read                write and sync
//   ENOSPC EDQUOT                  Too many files      Disk full           Disk full
//   EFBIG                          Disk full           Disk full           Disk full
//   EROFS                          Disk Write Protect  Disk Write Protect  Disk Write Protect
//   EIO                            Disk Media Error    Disk Media Error    Device I/O Error
//   EACCES EPERM                   Too many files      Too many files      Disk Write Protect
//   ENOENT ENOTDIR ELOOP EMFILE
//     ENFILE ETXTBSY               Too many files      Too many files      Too many files
//   EISDIR ENAMETOOLONG EINVAL     Bad file number     Disk Media Error    Disk Media Error
//   ENXIO ENODEV                   Bad file number     Disk not Ready      Disk not Ready
//   ENOMEDIUM                      Disk not Ready      Disk not Ready      Disk not Ready
//   ENOMEM                         Out of memory       Out of memory       Out of memory
//   anything else                  Disk Media Error    Disk Media Error    Disk Media Error
//
// and for the printer's spool:
//
//   errno                          spool open          spool write
//   ENOSPC EDQUOT EFBIG            Device Unavailable  Out of Paper
//   anything else                  Device Unavailable  Device Fault
//
// No space at opening can only come from creating the file, so it is the full
// directory of "a file that can be neither opened nor created". At opening,
// EISDIR, ENXIO and ENODEV mean the name is a directory or a device, and
// ENAMETOOLONG and EINVAL a name the file system cannot hold: names that
// cannot be used. A refused write on a file that did open for writing means
// the file is protected against writing.
//
// A spool that cannot be opened is a printer the machine does not have,
// whatever the reason; one that takes no more bytes because its disk, its
// quota or its size limit is used up has run out of paper, and any other
// refusal is the printer's I/O error.
int errorNumberForOsError(int osError, FileOperation operation) {
  if (operation == FileOperation::kSpoolOpen) return kDeviceUnavailable;
  if (operation == FileOperation::kSpoolWrite) {
    return osError == ENOSPC || osError == EDQUOT || osError == EFBIG ? kOutOfPaper : kDeviceFault;
  }
  const bool opening = operation == FileOperation::kOpen;
  const bool writing = operation == FileOperation::kWrite;
  switch (osError) {
    case ENOSPC:
    case EDQUOT:
      return opening ? kTooManyFiles : kDiskFull;
    case EFBIG:
      return kDiskFull;
    case EROFS:
      return kDiskWriteProtect;
    case EIO:
      return writing ? kDeviceIoError : kDiskMediaError;
    case EACCES:
    case EPERM:
      return writing ? kDiskWriteProtect : kTooManyFiles;
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case EMFILE:
    case ENFILE:
    case ETXTBSY:
      return kTooManyFiles;
    case EISDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return opening ? kBadFileNumber : kDiskMediaError;
    case ENXIO:
    case ENODEV:
      return opening ? kBadFileNumber : kDiskNotReady;
    case ENOMEDIUM:
      return kDiskNotReady;
    case ENOMEM:
      return kOutOfMemory;
    default:
      return kDiskMediaError;
  }
}

void fatalOsError(int osError, FileOperation operation, std::string_view fileName, CallSite where) {
  fatalErrorWithCause(errorNumberForOsError(osError, operation), osErrorCause(fileName, osError),
                      where);
}

}  // namespace brambledge
