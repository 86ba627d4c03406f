// A file seam that opens existing files for reading only: it creates
// nothing and writes nothing, whatever the record file service asks for.
// The ledger's files are read through it so that an export cannot change
// them, and read-only files can be exported.
#pragma once

#include "services/file_seam.h"

namespace brambledge {

// Delegates to the operating system's own calls, but for the writing ones:
// open always opens for reading only and fails with EROFS when asked to
// create; pwrite, fdatasync, both renames and unlink fail with EROFS.
FileSeam& readOnlyFileSeam();

}  // namespace brambledge
