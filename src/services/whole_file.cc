/*
 * Reads a file in chunks of up to 65536 bytes, each at an explicit offset that advances by what
 * actually arrived.
 */
#include "services/whole_file.h"

#include <algorithm>
#include <array>
#include <cerrno>

namespace brambledge {

int readWholeFile(FileSeam& seam, int descriptor, std::string& bytes, std::size_t most) {
  std::array<char, 65536> chunk;
  for (std::size_t at = 0; at < most;) {
    // With `most` at 100000, full reads ask for 65536 and then 34464 bytes.
    const std::size_t wanted = std::min(chunk.size(), most - at);
    const ssize_t got = retryInterrupted(
        [&] { return seam.pread(descriptor, chunk.data(), wanted, static_cast<off_t>(at)); });
    if (got < 0) return errno;
    if (got == 0) return 0;
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
    at += static_cast<std::size_t>(got);
  }
  return 0;
}

}  // namespace brambledge
