/*
 * Checks how layOutSpool turns a spool's bytes into sheets of lines, and which line
 * firstPrintedLine picks from them. Most layout tests go through laidOut, which drops the empty
 * lines at each sheet's foot, so an expected sheet stops at its last printed line while empty
 * lines above that still count. Long spools come from numberedLines, with numberedLineTexts giving
 * the lines to expect. The tests share no state and can run in any order.
 */
#include "printed_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brambledge {
namespace {

// The lines of a sheet up to its last printed one.
std::vector<std::string> printedLines(const PrintedSheet& sheet) {
  std::vector<std::string> lines(sheet.lines.begin(), sheet.lines.end());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::vector<std::string>> laidOut(std::string_view spool) {
  std::vector<std::vector<std::string>> sheets;
  for (const PrintedSheet& sheet : layOutSpool(spool)) sheets.push_back(printedLines(sheet));
  return sheets;
}

// The printer channel's numbered lines "L1" to "L<count>", each ended by CR LF.
std::string numberedLines(int count) {
  std::string spool;
  for (int i = 1; i <= count; ++i) spool += "L" + std::to_string(i) + "\r\n";
  return spool;
}

// Both ends are included: 67 to 132 is one full sheet of 66 lines.
std::vector<std::string> numberedLineTexts(int first, int last) {
  std::vector<std::string> lines;
  for (int i = first; i <= last; ++i) lines.push_back("L" + std::to_string(i));
  return lines;
}

using Sheets = std::vector<std::vector<std::string>>;

TEST(LayOutSpool, CarriageReturnAndLineFeedEndEachLine) {
  EXPECT_EQ(laidOut("ACME SUPPLY\r\n\r\n   JOURNAL\r\n"),
            (Sheets{{"ACME SUPPLY", "", "   JOURNAL"}}));
}

TEST(LayOutSpool, EightyCharacterLineWithItsLineEndLeavesAnEmptyLine) {
  // The channel's own CR LF after the 80th character, then the statement's.
  const std::string dashes(80, '-');
  // The line must not wrap until an 81st character comes. Wrapping right after the 80th would make
  // the first line end feed a second empty line before NEXT.
  EXPECT_EQ(laidOut(dashes + "\r\n\r\nNEXT\r\n"), (Sheets{{dashes, "", "NEXT"}}));
}

TEST(LayOutSpool, CharacterAfterTheEightiethGoesOnToTheNextLine) {
  EXPECT_EQ(laidOut(std::string(80, 'A') + "BC"), (Sheets{{std::string(80, 'A'), "BC"}}));
}

TEST(LayOutSpool, FormFeedStartsTheNextSheetAndItsLineEndFeedsOneLine) {
  // The line end after the form feed moves down from the new sheet's first line, so SECOND stands
  // on line two.
  EXPECT_EQ(laidOut("FIRST\r\n\f\r\nSECOND\r\n\f\r\n"), (Sheets{{"FIRST"}, {"", "SECOND"}}));
}

TEST(LayOutSpool, FormFeedOnASheetWithNothingPrintedFeedsNoBlankSheet) {
  struct Case {
    const char* label;
    std::string spool;
    Sheets expected;
  };
  // The 66th line's end already feeds a new sheet, so the form feed after it finds nothing printed
  // and adds none.
  std::vector<std::string> fullSheet = numberedLineTexts(1, 66);
  const Case cases[] = {
      {"at the start of the spool", "\f\r\nX\r\n", {{"", "X"}}},
      {"two reports' form feeds in a row", "A\r\n\f\r\n\f\r\nB\r\n", {{"A"}, {"", "B"}}},
      {"after 66 full lines", numberedLines(66) + "\f\r\nX\r\n", {fullSheet, {"", "X"}}},
      {"after blank lines only", "\r\n\r\n\f\r\nX", {{"", "X"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(laidOut(c.spool), c.expected) << c.label;
}

TEST(LayOutSpool, LinesPastTheSixtySixthGoOnToTheNextSheet) {
  EXPECT_EQ(
      laidOut(numberedLines(140)),
      (Sheets{numberedLineTexts(1, 66), numberedLineTexts(67, 132), numberedLineTexts(133, 140)}));
  // The line end of the 132nd line feeds an empty sheet, which does not count.
  EXPECT_EQ(laidOut(numberedLines(132)).size(), 2u);
}

TEST(LayOutSpool, ControlBytesPrintNothingAndMoveNothing) {
  std::string spool = "A";
  // Tab is among these codes too, so it moves to no tab stop and B stands right after A.
  for (int code = 0; code < 32; ++code) {
    if (code != '\r' && code != '\n' && code != '\f') spool += static_cast<char>(code);
  }
  spool += "B";
  EXPECT_EQ(laidOut(spool), (Sheets{{"AB"}}));
}

TEST(LayOutSpool, BytesFrom127To255PrintThemselves) {
  std::string upper;
  for (int code = 127; code < 256; ++code) upper += static_cast<char>(code);
  // 129 characters: the last 49 go on to the next line.
  EXPECT_EQ(laidOut(upper + "\r\n"), (Sheets{{upper.substr(0, 80), upper.substr(80)}}));
}

TEST(LayOutSpool, SpoolEndingInsideALineShowsThatLine) {
  EXPECT_EQ(laidOut("TOTAL\r\nEND OF REPORT"), (Sheets{{"TOTAL", "END OF REPORT"}}));
}

TEST(LayOutSpool, CarriageReturnAloneOverprintsTheSameLine) {
  struct Case {
    const char* label;
    const char* spool;
    const char* expected;
  };
  // Each position keeps one character. In "ABC\r  Z" the two blanks leave A and B, and Z replaces
  // C; in the underline case the underscores replace the letters.
  const Case cases[] = {
      {"later character replaces earlier", "ABC\rX", "XBC"},
      {"blank leaves what is printed", "ABC\r  Z", "ABZ"},
      {"overprint runs past the first text", "AB\r\rCDE", "CDE"},
      {"underline", "NET\r___", "___"},
  };
  for (const Case& c : cases) EXPECT_EQ(laidOut(c.spool), (Sheets{{c.expected}})) << c.label;
}

TEST(LayOutSpool, LineFeedAloneGoesToColumnOneOfTheNextLine) {
  EXPECT_EQ(laidOut("AB\nC"), (Sheets{{"AB", "C"}}));
}

TEST(LayOutSpool, SpoolThatPrintsNothingGivesNoSheets) {
  const char* spools[] = {"", "\f\r\n", "    \r\n\r\n", "\x01\x02\x1b"};
  for (const char* spool : spools) EXPECT_TRUE(layOutSpool(spool).empty()) << spool;
  // 200 line feeds run past the ends of three sheets (66, 132, 198), and none of those sheets may
  // be kept.
  EXPECT_TRUE(layOutSpool(std::string(200, '\n')).empty());
}

TEST(FirstPrintedLine, IsTheFirstLineThatShowsACharacterTrimmed) {
  struct Case {
    const char* label;
    std::string spool;
    std::optional<std::string> expected;
  };
  // Byte FF counts as a blank here, both in passing over a line and in trimming one. The literal
  // is split before "A B" because the A would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"company name centred", "\r\n        ACME SUPPLY CO\r\nJOURNAL", "ACME SUPPLY CO"},
      {"no-break blanks trimmed",
       "\xFF\xFF\r\n  \xFF"
       "A B\xFF\r\n",
       "A B"},
      {"only no-break blanks", "\xFF\xFF\xFF\r\n", std::nullopt},
      {"nothing printed", "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(firstPrintedLine(layOutSpool(c.spool)), c.expected) << c.label;
  }
}

TEST(FirstPrintedLine, ComesFromTheFirstSheetOnly) {
  // The FF byte keeps the first sheet from being dropped as unprinted, yet shows no character, so
  // the answer is empty rather than SECOND SHEET.
  EXPECT_EQ(firstPrintedLine(layOutSpool("\xFF\f\r\nSECOND SHEET")), std::nullopt);
}

}  // namespace
}  // namespace brambledge
