// The bytes a terminal might send, through the key decoder: any bytes in
// bursts, then a control string built from the rest. Properties: a pause
// leaves no key unfinished, no byte gives more than one key in all, and
// nothing of a whole control string reaches the keys (only a beep when it
// runs past the bound), whatever came before it.
//
// Input: the first byte's low bit picks the locale (1: ISO-8859-1, 0: UTF-8)
// and its other bits how many bytes go in each burst; the second byte how
// many of the rest are fed as they are; what is left is the string's text,
// with Esc and BEL taken out.
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "services/key_decoder.h"

namespace {

using brambledge::Key;
using brambledge::KeyCode;
using brambledge::KeyDecoder;

KeyDecoder::UpperHalf upperHalf(bool latin1) {
  KeyDecoder::UpperHalf half{};
  if (latin1) {
    for (std::size_t i = 0; i < half.size(); ++i) half[i] = static_cast<char32_t>(0x80 + i);
  }
  return half;
}

std::size_t takeKeys(KeyDecoder& decoder) {
  std::size_t count = 0;
  while (decoder.hasKey()) {
    decoder.nextKey();
    ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  KeyDecoder decoder(upperHalf((data[0] & 1) != 0));
  const std::size_t burst = (data[0] >> 1) + 1u;
  const std::size_t fedAsIs = data[1] < size - 2 ? data[1] : size - 2;
  const std::uint8_t* bytes = data + 2;

  std::size_t keys = 0;
  for (std::size_t i = 0; i < fedAsIs; ++i) {
    decoder.takeByte(bytes[i]);
    if ((i + 1) % burst == 0) {
      decoder.pause();
      FUZZ_CHECK(!decoder.midKey());
    }
    keys += takeKeys(decoder);
  }
  decoder.pause();
  FUZZ_CHECK(!decoder.midKey());
  keys += takeKeys(decoder);
  FUZZ_CHECK(keys <= fedAsIs);

  // An OSC string, then a letter: the letter alone arrives, after one beep
  // when the string runs past the bound.
  decoder.takeByte(0x1B);
  decoder.takeByte(']');
  const std::size_t textLength = size - 2 - fedAsIs;
  for (std::size_t i = fedAsIs; i < size - 2; ++i) {
    decoder.takeByte(bytes[i] == 0x1B || bytes[i] == 0x07 ? 'x' : bytes[i]);
  }
  decoder.takeByte(0x07);
  decoder.takeByte('Q');
  if (textLength + 2 > KeyDecoder::kLongestSequence) {
    FUZZ_CHECK(decoder.hasKey() && decoder.nextKey().code == KeyCode::kOtherSpecial);
  }
  FUZZ_CHECK(decoder.hasKey());
  const Key letter = decoder.nextKey();
  FUZZ_CHECK(letter.code == KeyCode::kCharacter && letter.character == 'Q');
  FUZZ_CHECK(!decoder.hasKey());
  return 0;
}
