#include "source_digest.h"

#include "services/sha256.h"

namespace brambledge {

std::string SourceDigests::next(std::string_view rowText) {
  const int before = seen_[std::string(rowText)]++;
  // The count after a byte no row text holds, so that no text and count
  // give the bytes of another.
  return sha256Hex(std::string(rowText) + '\x1e' + std::to_string(before));
}

}  // namespace brambledge
