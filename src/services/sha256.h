// SHA-256 digests, computed by the system's Nettle library (which picks the
// processor's SHA instructions where it has them). This header is the one
// door to it: nothing else includes the library's headers.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brambledge {

inline constexpr std::size_t kSha256Length = 32;
inline constexpr std::size_t kSha256HexLength = 2 * kSha256Length;

// A digest as the 32 bytes it is.
using Sha256Digest = std::array<unsigned char, kSha256Length>;

// A digest fed in pieces: add() any number of times, then digest() or hex().
// Either one ends the message and leaves the object ready for the next, so
// one object serves any number of digests without allocating.
class Sha256 {
 public:
  Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void add(std::string_view bytes);
  Sha256Digest digest();
  std::string hex();

 private:
  // The library's context, kept here so that a Sha256 needs no allocation;
  // sha256.cc checks that it fits.
  alignas(8) unsigned char context_[128];
};

// The digest of `bytes` in one call, raw and as 64 lowercase hex digits.
Sha256Digest sha256Of(std::string_view bytes);
std::string sha256Hex(std::string_view bytes);

// The 64 lowercase hex digits of `digest`, appended to `text`.
void appendSha256Hex(std::string& text, const Sha256Digest& digest);
// The digest written as 64 lowercase hex digits; none for any other text.
std::optional<Sha256Digest> sha256OfHex(std::string_view text);

}  // namespace brambledge
