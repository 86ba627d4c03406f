#include "services/whole_file.h"

#include <array>
#include <cerrno>

namespace brambledge {

int readWholeFile(FileSeam& seam, int descriptor, std::string& bytes) {
  std::array<char, 65536> chunk;
  for (off_t at = 0;;) {
    const ssize_t got =
        retryInterrupted([&] { return seam.pread(descriptor, chunk.data(), chunk.size(), at); });
    if (got < 0) return errno;
    if (got == 0) return 0;
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
    at += got;
  }
}

}  // namespace brambledge
