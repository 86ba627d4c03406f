#include "source_digest.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace brambledge {

std::string sha256Of(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

std::string SourceDigests::next(std::string_view rowText) {
  const int before = seen_[std::string(rowText)]++;
  // The count after a byte no row text holds, so that no text and count
  // give the bytes of another.
  return sha256Of(std::string(rowText) + '\x1e' + std::to_string(before));
}

}  // namespace brambledge
