/*
 * Checks the conversion of code page 437 bytes to Unicode and UTF-8. Known characters and a count
 * of distinct glyphs test the table behind cp437ToUnicode; the conversions of whole texts are then
 * compared with that function byte by byte.
 */
#include "services/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace brambledge {
namespace {

TEST(Cp437, LandmarksOfEachPartOfTheSet) {
  struct Case {
    int byte;
    char32_t expected;
  };
  const Case cases[] = {
      {0, U' '},   {1, U'☺'},   {12, U'♀'},  {13, U'♪'},       {31, U'▼'},  {32, U' '},
      {65, U'A'},  {126, U'~'}, {127, U'⌂'}, {128, U'Ç'},      {154, U'Ü'}, {158, U'₧'},
      {169, U'⌐'}, {176, U'░'}, {179, U'│'}, {196, U'─'},      {201, U'╔'}, {205, U'═'},
      {219, U'█'}, {223, U'▀'}, {224, U'α'}, {225, U'ß'},      {230, U'µ'}, {236, U'∞'},
      {249, U'∙'}, {250, U'·'}, {254, U'■'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.byte)), c.expected) << c.byte;
  }
}

TEST(Cp437, EveryByteHasAGlyphOfItsOwn) {
  std::set<char32_t> glyphs;
  // Byte 0 is left out because it shows as a blank, like byte 32, and would spoil the count of
  // 255.
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(byte == 32 || (glyph > U' ' && glyph != 0x7F)) << byte;
    glyphs.insert(glyph);
  }
  EXPECT_EQ(glyphs.size(), 255u);
}

TEST(Cp437, Utf8HasOneToThreeBytesPerCharacter) {
  // A takes one byte, the pound sign two, and the box corner and the face three each.
  EXPECT_EQ(cp437ToUtf8("A\x9C\xC9\x01"), "A\xC2\xA3\xE2\x95\x94\xE2\x98\xBA");
  EXPECT_EQ(cp437ToUtf8(""), "");
}

// Plain texts are copied eight bytes at a time: a glyph anywhere in a text
// of any length must still be converted, and nothing else.
TEST(Cp437, TextsOfEveryLengthConvertByteByByte) {
  // Twenty characters make two blocks of eight and a rest of four. A position equal to the length
  // stands for a text without a glyph.
  for (std::size_t length = 0; length <= 20; ++length) {
    for (std::size_t position = 0; position <= length; ++position) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i);
      if (position < length) text[position] = '\xC9';
      std::string expected;
      for (char byte : text) expected += utf8(cp437ToUnicode(static_cast<std::uint8_t>(byte)));
      EXPECT_EQ(cp437ToUtf8(text), expected) << length << " " << position;
    }
  }
  for (int byte = 0; byte < 256; ++byte) {
    const auto glyph = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(cp437GlyphUtf8(glyph), utf8(cp437ToUnicode(glyph))) << byte;
  }
  // Appending must keep what the string already holds.
  std::string out = "kept ";
  appendCp437AsUtf8(out, "\x01 and \x7F");
  EXPECT_EQ(out, "kept \u263A and \u2302");
}

}  // namespace
}  // namespace brambledge
