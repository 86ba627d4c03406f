/*
 * Feeds raw terminal bytes to KeyDecoder and compares the keys that come out, written as short
 * text. Bytes arrive in bursts, and the pause after each burst settles whatever is still
 * unfinished, so where a case splits its bytes is part of what it tests. Each table case runs once
 * without a map for the bytes from 80 to FF and once with the ISO-8859-1 map. The last test sends
 * no pause and watches only when the decoder is waiting for more.
 */
#include "services/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace brambledge {
namespace {

// The keys as text: a printable ASCII character as itself, another
// character key as <hex>, and the other keys in brackets.
std::string shown(const Key& key) {
  switch (key.code) {
    case KeyCode::kCharacter:
      // Character keys outside this range leave the switch and are shown in hex below, so a wrong
      // byte can be read in the failure text.
      if (key.character >= 0x20 && key.character < 0x7F) return std::string(1, key.character);
      break;
    case KeyCode::kEnter:
      return "[enter]";
    case KeyCode::kEscape:
      return "[esc]";
    case KeyCode::kOtherSpecial:
      return "[beep]";
    case KeyCode::kBreak:
      return "[break]";
    default:
      return "[other]";
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "<%02X>", key.character);
  return hex;
}

// Each burst is fed at once and followed by a pause.
std::string decoded(const std::vector<std::string>& bursts,
                    const KeyDecoder::UpperHalf& upperHalf) {
  // A new decoder for each call keeps an unfinished sequence of one case out of the next.
  KeyDecoder decoder(upperHalf);
  std::string keys;
  for (const std::string& burst : bursts) {
    // Where char is signed, a byte such as C3 is negative; the cast gives the decoder its value
    // from 0 to 255.
    for (char byte : burst) decoder.takeByte(static_cast<std::uint8_t>(byte));
    // The pause is what turns a lone Esc into the Esc key: {"A\033", "B"} gives A[esc]B, whereas
    // Esc and a letter in one burst give a single beep.
    decoder.pause();
    EXPECT_FALSE(decoder.midKey());
    while (decoder.hasKey()) keys += shown(decoder.nextKey());
  }
  return keys;
}

// In ISO-8859-1 each byte equals its code point, so byte E9 stands for U+00E9, which the decoder
// then turns into the PC byte 82.
KeyDecoder::UpperHalf latin1() {
  KeyDecoder::UpperHalf half{};
  for (std::size_t i = 0; i < half.size(); ++i) half[i] = static_cast<char32_t>(0x80 + i);
  return half;
}

// A count of 3 gives Esc [ 1;2;3~, one complete control sequence that must come out as a single
// key however many parameters it has.
std::string csiWithParameters(int count) {
  std::string sequence = "\033[";
  for (int i = 1; i <= count; ++i) sequence += (i > 1 ? ";" : "") + std::to_string(i);
  return sequence + "~";
}

struct DecoderCase {
  const char* label;
  std::vector<std::string> bursts;
  std::string withoutUpperHalf;  // a UTF-8 or ASCII locale
  std::string withLatin1;        // an ISO-8859-1 locale
};

TEST(KeyDecoder, CharactersAndSequencesInEitherKindOfLocale) {
  // Both lengths are taken from the decoder's own bound, so these cases still exceed it if the
  // bound changes.
  const std::string longText(KeyDecoder::kLongestSequence + 10, 'x');
  const std::string longParameter(KeyDecoder::kLongestSequence + 10, '1');
  // UTF-8 is tried before the map: C3 A9 gives the one key 82 in both columns. Bytes that fail as
  // UTF-8 are then taken singly. ED A0 80 gives three beeps without a map; with it, the first two
  // bytes become A1 and FF, and only 80 beeps.
  const std::vector<DecoderCase> cases = {
      {"pasted UTF-8: é and £ as their PC bytes",
       {"C\xC3\xA9"
        "DEF\xC2\xA3"},
       "C<82>DEF<9C>",
       "C<82>DEF<9C>"},
      {"a character the PC lacks beeps; the rest arrives",
       {"C\xE2\x82\xAC"
        "DEF"},
       "C[beep]DEF",
       "C[beep]DEF"},
      {"typed a key at a time", {"A", "\xC3\xA9", "B"}, "A<82>B", "A<82>B"},
      {"a four-byte character", {"\xF0\x9F\x98\x80Z"}, "[beep]Z", "[beep]Z"},
      {"a Latin-1 terminal's é before a letter",
       {"C\xE9"
        "DEF"},
       "C[beep]DEF",
       "C<82>DEF"},
      {"a Latin-1 é typed alone", {"\xE9", "D"}, "[beep]D", "<82>D"},
      {"a lone continuation byte",
       {"A\xA9"
        "B"},
       "A[beep]B",
       "A[beep]B"},
      {"an overlong form is not UTF-8",
       {"\xC0\xAF"
        "A"},
       "[beep][beep]A",
       "[beep][beep]A"},
      {"a surrogate is not UTF-8", {"\xED\xA0\x80"}, "[beep][beep][beep]", "<A1><FF>[beep]"},
      {"Enter, Ctrl-C, Ctrl-J", {"\r\003\n"}, "[enter][break][beep]", "[enter][break][beep]"},
      {"Esc alone", {"A\033", "B"}, "A[esc]B", "A[esc]B"},
      {"Esc twice", {"\033\033", "B"}, "[esc][esc]B", "[esc][esc]B"},
      {"Alt with a letter", {"\033xY"}, "[beep]Y", "[beep]Y"},
      {"Alt with é", {"\033\xC3\xA9Y"}, "[beep]Y", "[beep]Y"},
      {"an unknown key's control sequence",
       {"A\033[1;7Q"
        "B"},
       "A[beep]B",
       "A[beep]B"},
      {"16 parameters", {csiWithParameters(16) + "Z"}, "[beep]Z", "[beep]Z"},
      {"300 parameters", {csiWithParameters(300) + "Z"}, "[beep]Z", "[beep]Z"},
      {"Esc O and one byte", {"\033OqZ"}, "[beep]Z", "[beep]Z"},
      {"OSC ended by BEL",
       {"A\033]0;T\007"
        "B"},
       "AB",
       "AB"},
      {"OSC ended by Esc \\", {"A\033]0;title \xC3\xA9\033\\B"}, "AB", "AB"},
      {"DCS, APC, PM and SOS", {"\033P1$r0m\033\\\033_x\033\\\033^y\033\\\033Xz\033\\Q"}, "Q", "Q"},
      {"BEL does not end a DCS", {"\033Pa\007b\033\\Q"}, "Q", "Q"},
      {"an Esc inside a string starts a sequence", {"\033]0;T\033[AQ"}, "[beep]Q", "[beep]Q"},
      {"a string cut short by a pause", {"\033]0;T", "Q"}, "[beep]Q", "[beep]Q"},
      {"a control sequence cut short by a pause", {"\033[12", "Q"}, "[beep]Q", "[beep]Q"},
      {"a control byte breaks a control sequence",
       {"\033[12\rQ"},
       "[beep][enter]Q",
       "[beep][enter]Q"},
      {"a string beyond the bound beeps once",
       {"\033]" + longText + "\007Q"},
       "[beep]Q",
       "[beep]Q"},
      {"a sequence beyond the bound beeps once",
       {"\033[" + longParameter + "~Q"},
       "[beep]Q",
       "[beep]Q"},
      {"an endless string ends at the pause", {"\033]" + longText, "Q"}, "[beep]Q", "[beep]Q"},
  };
  for (const DecoderCase& c : cases) {
    EXPECT_EQ(decoded(c.bursts, {}), c.withoutUpperHalf) << c.label;
    EXPECT_EQ(decoded(c.bursts, latin1()), c.withLatin1) << c.label;
  }
}

TEST(KeyDecoder, WaitsOnlyWhileAKeyIsUnfinished) {
  KeyDecoder decoder;
  const std::string bytes = "A\033[1;2\xC3";
  std::vector<bool> waiting;
  for (char byte : bytes) {
    decoder.takeByte(static_cast<std::uint8_t>(byte));
    waiting.push_back(decoder.midKey());
  }
  // One answer for each of the seven bytes: A is complete at once, the next five build a control
  // sequence that never ends, and C3 opens a two-byte UTF-8 character.
  EXPECT_EQ(waiting, (std::vector<bool>{false, true, true, true, true, true, true}));
}

}  // namespace
}  // namespace brambledge
