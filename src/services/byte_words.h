// Tests on eight bytes at once, held in a 64-bit word: the screen, the
// transcript and the printer look at a run of characters eight at a time,
// and take it as it stands when no byte of it needs a look of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace brambledge {

inline constexpr std::uint64_t kEachByteOne = 0x0101010101010101;
inline constexpr std::uint64_t kEachByteTopBit = 0x8080808080808080;

// True when some byte of the word is below `limit` (at most 128): taking
// `limit` from every byte borrows into the top bit of such a byte, and a
// false alarm can only follow a true one.
constexpr bool anyByteBelow(std::uint64_t word, std::uint8_t limit) {
  return ((word - limit * kEachByteOne) & ~word & kEachByteTopBit) != 0;
}

// True when some byte of the word is above `limit` (at most 127): adding
// 127 - limit to every byte sets the top bit of such a byte, if it was not
// set already.
constexpr bool anyByteAbove(std::uint64_t word, std::uint8_t limit) {
  return (((word + (127 - limit) * kEachByteOne) | word) & kEachByteTopBit) != 0;
}

// True when `wordHasOne` holds for no eight bytes of the text: the words from
// its start, the last one overlapping the one before when the length is not
// a multiple of eight. A text shorter than eight is tested followed by
// blanks, so the test must not look for blanks.
template <typename WordTest>
bool noWordHasOne(std::string_view text, WordTest wordHasOne) {
  std::uint64_t word = ' ' * kEachByteOne;
  if (text.size() < sizeof word) {
    if (!text.empty()) std::memcpy(&word, text.data(), text.size());
    return !wordHasOne(word);
  }
  for (std::size_t at = 0; at + sizeof word < text.size(); at += sizeof word) {
    std::memcpy(&word, text.data() + at, sizeof word);
    if (wordHasOne(word)) return false;
  }
  std::memcpy(&word, text.data() + text.size() - sizeof word, sizeof word);
  return !wordHasOne(word);
}

// True when every byte of the text is a printable ASCII character (codes 32
// to 126): the screen, the transcript and the printer take such a text as
// it stands, each character one column.
inline bool isPlainText(std::string_view text) {
  return noWordHasOne(text, [](std::uint64_t word) {
    return anyByteBelow(word, 0x20) || anyByteAbove(word, 0x7E);
  });
}

}  // namespace brambledge
