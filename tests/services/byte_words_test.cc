#include "services/byte_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace brambledge {
namespace {

// Eight bytes of `filler` with `byte` at `position`, as the word of memory.
std::uint64_t wordWith(std::uint8_t byte, int position, char filler) {
  char bytes[8];
  std::memset(bytes, filler, sizeof bytes);
  bytes[position] = static_cast<char>(byte);
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Every byte in every place, among bytes that do not count and among bytes
// that carry (0xFF) or borrow (0x00) into their neighbours.
TEST(ByteWords, EachTestFindsExactlyTheBytesItLooksFor) {
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    for (int position = 0; position < 8; ++position) {
      SCOPED_TRACE(std::to_string(value) + " at " + std::to_string(position));
      const std::uint64_t word = wordWith(byte, position, 'A');
      EXPECT_EQ(anyByteBelow(word, 1), byte < 1);
      EXPECT_EQ(anyByteBelow(word, 0x20), byte < 0x20);
      EXPECT_EQ(anyByteBelow(wordWith(byte, position, '\xFF'), 128), byte < 128);
      EXPECT_EQ(anyByteAbove(word, 0x7E), byte > 0x7E);
      EXPECT_EQ(anyByteAbove(wordWith(byte, position, '\0'), 127), byte > 127);
      EXPECT_EQ(anyByteBelow(wordWith(byte, position, '\xFF'), 14), byte < 14);
    }
  }
}

TEST(ByteWords, EveryLengthIsTestedToItsLastByte) {
  const auto hasZero = [](std::uint64_t word) { return anyByteBelow(word, 1); };
  for (std::size_t length = 0; length <= 20; ++length) {
    const std::string plain(length, 'x');
    EXPECT_TRUE(noWordHasOne(plain, hasZero)) << length;
    for (std::size_t position = 0; position < length; ++position) {
      std::string marked = plain;
      marked[position] = '\0';
      EXPECT_FALSE(noWordHasOne(marked, hasZero)) << length << " at " << position;
    }
  }
  // Bytes outside the text are never read: a text cut from a longer one.
  const std::string longer = std::string(5, 'x') + std::string(1, '\0');
  EXPECT_TRUE(noWordHasOne(std::string_view(longer).substr(0, 5), hasZero));
}

}  // namespace
}  // namespace brambledge
