// The files an import reads besides the ledger: statements, journals and
// rules, read whole through the seam.
#pragma once

#include <string>

#include "services/file_seam.h"

namespace brambledge {

// The bytes of the file at `path`, which a message calls `what` and its
// name ("the statement \"april.csv\""). Throws CommandError, one line that
// names the file, when it is missing, a folder or no regular file, or
// cannot be opened or read.
std::string inputFileBytes(FileSeam& seam, const std::string& path, const std::string& what);

}  // namespace brambledge
