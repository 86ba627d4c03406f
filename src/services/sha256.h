// SHA-256 digests, computed by the system's cryptography library (OpenSSL's
// libcrypto), written as 64 lowercase hexadecimal digits.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace brambledge {

inline constexpr std::size_t kSha256HexLength = 64;

// A digest fed in pieces: add() any number of times, then hex() once.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void add(std::string_view bytes);
  // The digest of everything added. The object is spent afterwards.
  std::string hex();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// The digest of `bytes` in one call.
std::string sha256Hex(std::string_view bytes);

}  // namespace brambledge
