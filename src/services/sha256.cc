/*
 * Runs bytes through Nettle's SHA-256 and turns digests into hex text and back. The constructor
 * starts the library's context inside the object's own storage, where add and digest then work on
 * it. The one-call functions pass their bytes through a temporary object by the same path.
 */
#include "services/sha256.h"

#include <nettle/sha2.h>

#include <cstdint>
#include <new>

namespace brambledge {

namespace {

static_assert(SHA256_DIGEST_SIZE == kSha256Length);

constexpr std::string_view kHexDigits = "0123456789abcdef";

// Gives -1 for uppercase A to F too, so sha256OfHex accepts one spelling per digest.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The library's context, made in the storage by the constructor.
sha256_ctx* libraryContext(unsigned char* storage) {
  // The storage is declared as bytes, so launder is needed to reach the context object living in
  // it.
  return std::launder(reinterpret_cast<sha256_ctx*>(storage));
}

}  // namespace

Sha256::Sha256() {
  static_assert(sizeof(sha256_ctx) <= sizeof(context_));
  static_assert(alignof(sha256_ctx) <= 8);
  sha256_init(new (context_) sha256_ctx);
}

void Sha256::add(std::string_view bytes) {
  sha256_update(libraryContext(context_), bytes.size(),
                reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

Sha256Digest Sha256::digest() {
  Sha256Digest digest;
  // The library starts the next message once it has given the digest.
  sha256_digest(libraryContext(context_), digest.size(), digest.data());
  return digest;
}

std::string Sha256::hex() {
  std::string text;
  // Asking again without an add between gives the digest of the empty message.
  appendSha256Hex(text, digest());
  return text;
}

Sha256Digest sha256Of(std::string_view bytes) {
  Sha256 digest;
  digest.add(bytes);
  return digest.digest();
}

std::string sha256Hex(std::string_view bytes) {
  Sha256 digest;
  digest.add(bytes);
  return digest.hex();
}

void appendSha256Hex(std::string& text, const Sha256Digest& digest) {
  const std::size_t at = text.size();
  text.resize(at + kSha256HexLength);
  for (std::size_t i = 0; i < digest.size(); ++i) {
    // High half first: byte 0xa7 becomes "a7".
    text[at + 2 * i] = kHexDigits[digest[i] >> 4];
    text[at + 2 * i + 1] = kHexDigits[digest[i] & 0x0f];
  }
}

std::optional<Sha256Digest> sha256OfHex(std::string_view text) {
  // Checked first, so that the index 2 * i + 1, at most 63, stays inside the text.
  if (text.size() != kSha256HexLength) return std::nullopt;
  Sha256Digest digest;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    const int high = hexValue(text[2 * i]);
    const int low = hexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "a7" gives 10 * 16 + 7 = 167.
    digest[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return digest;
}

}  // namespace brambledge
