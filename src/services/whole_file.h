// An open file's bytes read whole, from its start to its end, through the
// file seam: a history, an input, the spool.
#pragma once

#include <string>

#include "services/file_seam.h"

namespace brambledge {

// Appends every byte of the file open on `descriptor`, from offset 0 to its
// end, to `bytes`; no more than `most` bytes when it is longer. 0, or the
// errno of the read that failed (`bytes` then holds what came before it).
int readWholeFile(FileSeam& seam, int descriptor, std::string& bytes,
                  std::size_t most = std::string::npos);

}  // namespace brambledge
