/*
 * Holds the incremental context and the one-shot helpers to published digests and to one another,
 * so that bytes lost between pieces, state left over from an earlier message or a lax hex reader
 * shows as a differing value.
 */
#include "services/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace brambledge::testing {
namespace {

// The published test vectors, whole and fed in pieces.
TEST(Sha256, TheStandardsVectors) {
  EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string million(1000000, 'a');
  Sha256 pieces;
  // 4096 does not divide 1000000: 244 full pieces make 999424 bytes, and substr cuts the last one
  // to the 576 left.
  for (std::size_t at = 0; at < million.size(); at += 4096) {
    pieces.add(std::string_view(million).substr(at, 4096));
  }
  EXPECT_EQ(pieces.hex(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// One context gives digest after digest, each of its own message only.
TEST(Sha256, AContextServesMessageAfterMessage) {
  Sha256 digest;
  digest.add("a");
  digest.add("bc");
  EXPECT_EQ(digest.digest(), sha256Of("abc"));
  // Taking the digest above started a new message, so with nothing added this is the digest of no
  // bytes.
  EXPECT_EQ(digest.hex(), sha256Hex(""));
  digest.add("abc");
  EXPECT_EQ(digest.hex(), sha256Hex("abc"));
}

TEST(Sha256, HexTextAndRawDigestsAreOneAnother) {
  const std::string hex = sha256Hex("abc");
  std::string text = "digest ";
  appendSha256Hex(text, sha256Of("abc"));
  EXPECT_EQ(text, "digest " + hex);
  EXPECT_EQ(sha256OfHex(hex), sha256Of("abc"));
  // Length, digit range and letter case each count: 63 and 65 digits, a "g" and an upper-case "A"
  // are refused.
  for (const std::string& wrong : {hex.substr(1), hex + "0", std::string(63, '0') + "g",
                                   std::string(63, '0') + "A", std::string()}) {
    EXPECT_EQ(sha256OfHex(wrong), std::nullopt) << wrong;
  }
}

}  // namespace
}  // namespace brambledge::testing
