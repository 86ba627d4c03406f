/*
 * Checks where the console puts its output, on the screen and on paper. A test begins a statement
 * on one channel, prints items with separators, and then reads back screen rows, the cursor or the
 * bytes the printer received. Zones, tabs, line wrap and scrolling are checked against places
 * worked out by hand. Masks are checked mostly against fresh MaskWalk objects, which must give the
 * same characters as the walks the console keeps and uses again.
 */
#include "services/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/fatal.h"
#include "support/fatal_error_of.h"
#include "support/memory_printer_port.h"
#include "support/scripted_back_end.h"

namespace brambledge::testing {
namespace {

// The back end gets no keys, since these tests only print. The console is built from the two
// members above it, so it must stay declared after them.
class ConsoleTest : public ::testing::Test {
 protected:
  ScriptedBackEnd backEnd{{}};
  MemoryPrinterPort printer;
  Console console{backEnd, printer};

  std::string row(int r) const { return console.screen().rowText(r); }
};

// Zones start at columns 1, 15, 29, 43 and 57. One at 71 would have only 10 columns left of the
// 80, so moving on from column 57 or later goes to a new line. An item from column 41 to 48 moves
// to 57; one from 50 to 56 leaves the cursor on 57 and therefore wraps.
TEST_F(ConsoleTest, NextZoneMovesToTheNextFourteenColumnZone) {
  struct Case {
    const char* label;
    int startColumn;  // 1-based column where the item starts
    int itemLength;
    int expectedRow;  // 1 = same line, 2 = a new line
    int expectedColumn;
  } cases[] = {
      {"3 characters from column 1", 1, 3, 1, 15},
      {"item ending in column 48", 41, 8, 1, 57},
      {"item ending in column 60", 51, 10, 2, 1},
      {"already at a zone start moves on", 15, 0, 1, 29},
      {"item ending in column 56 would need the zone at 71", 50, 7, 2, 1},
  };
  for (const Case& c : cases) {
    // The expected rows count from the top, so each case needs an empty screen.
    console.clearScreen();
    console.locate(1, c.startColumn);
    console.beginStatement(Channel::kScreen);
    console.printText(std::string(static_cast<std::size_t>(c.itemLength), 'X'),
                      ItemSeparator::kNextZone);
    EXPECT_EQ(console.screen().row(), c.expectedRow) << c.label;
    EXPECT_EQ(console.screen().column(), c.expectedColumn) << c.label;
  }
}

TEST_F(ConsoleTest, TabToAColumnBehindTheOutputStartsANewLine) {
  console.beginStatement(Channel::kScreen);
  console.printText(std::string(33, 'A'), ItemSeparator::kAdjacent);
  // The 33 letters leave the cursor in column 34, past 30, so the B goes to column 30 of the next
  // row.
  console.tabTo(30);
  console.printText("B", ItemSeparator::kLineEnd);
  EXPECT_EQ(row(2), paddedRow(std::string(29, ' ') + "B"));
  // A tab to the column already reached writes nothing.
  console.beginStatement(Channel::kScreen);
  console.tabTo(1);
  console.printText("C", ItemSeparator::kLineEnd);
  EXPECT_EQ(row(3), paddedRow("C"));
}

TEST_F(ConsoleTest, FitRuleStartsANewLineForAnItemThatDoesNotFit) {
  console.locate(1, 80);
  console.beginStatement(Channel::kScreen);
  console.printNumber(1, Precision::kSingle, ItemSeparator::kLineEnd);
  // " 1 " needs three columns, so it goes to the next line.
  EXPECT_EQ(row(2), paddedRow(" 1 "));
  // An item longer than a line on an empty line is not moved; it wraps.
  console.beginStatement(Channel::kScreen);
  // 85 letters fill row 3 with 80 and leave 5 for row 4.
  console.printText(std::string(85, 'W'), ItemSeparator::kLineEnd);
  EXPECT_EQ(row(3), std::string(80, 'W'));
  EXPECT_EQ(row(4), paddedRow("WWWWW"));
}

// The eightieth character already moves the cursor to row 2. The statement's own line end then
// moves it to row 3, so row 2 stays empty.
TEST_F(ConsoleTest, EightyCharactersAndALineEndLeaveAnEmptyLine) {
  console.beginStatement(Channel::kScreen);
  console.printText(std::string(80, '-'), ItemSeparator::kLineEnd);
  console.beginStatement(Channel::kScreen);
  console.printText("NEXT", ItemSeparator::kLineEnd);
  EXPECT_EQ(row(1), std::string(80, '-'));
  EXPECT_EQ(row(2), paddedRow(""));
  EXPECT_EQ(row(3), paddedRow("NEXT"));
}

TEST_F(ConsoleTest, RowsOneToTwentyFourScrollAndRowTwentyFiveStaysBlank) {
  for (int i = 1; i <= 30; ++i) {
    console.beginStatement(Channel::kScreen);
    console.printText("LINE " + std::to_string(i), ItemSeparator::kLineEnd);
  }
  EXPECT_EQ(row(1), paddedRow("LINE 8"));
  EXPECT_EQ(row(23), paddedRow("LINE 30"));
  EXPECT_EQ(row(24), paddedRow(""));
  EXPECT_EQ(row(25), paddedRow(""));
  EXPECT_EQ(console.screen().row(), 24);
}

// A zero byte still takes a column: the X stands in column 21.
TEST_F(ConsoleTest, ZeroBytesShowAsBlanks) {
  console.beginStatement(Channel::kScreen);
  console.printText(std::string(20, '\0'), ItemSeparator::kAdjacent);
  console.printText("X", ItemSeparator::kLineEnd);
  EXPECT_EQ(row(1), paddedRow(std::string(20, ' ') + "X"));
}

TEST_F(ConsoleTest, LocateOutsideTheScreenIsIllegal) {
  EXPECT_EQ(fatalErrorOf([&] { console.locate(26, 1); }), kIllegalFunctionCall);
}

TEST_F(ConsoleTest, PrinterKeepsItsOwnColumnCountAndLineEnds) {
  console.locate(1, 40);  // the screen's column does not matter to the printer
  console.beginStatement(Channel::kPrinter);
  console.tabTo(8);
  console.printText(std::string(80, '-'), ItemSeparator::kLineEnd);
  // 7 blanks, a line end by the fit rule, 80 dashes and their automatic line
  // end, then the statement's own line end.
  EXPECT_EQ(printer.bytes(), std::string(7, ' ') + "\r\n" + std::string(80, '-') + "\r\n\r\n");
}

// AB ends in column 2, so 12 blanks lead to the zone at column 15. The form feed still gets the
// line end of its statement.
TEST_F(ConsoleTest, PrinterFormFeedIsSentButNotCounted) {
  console.beginStatement(Channel::kPrinter);
  console.printText("\x0c", ItemSeparator::kLineEnd);
  console.beginStatement(Channel::kPrinter);
  console.printText("AB", ItemSeparator::kNextZone);
  console.printText("C", ItemSeparator::kLineEnd);
  EXPECT_EQ(printer.bytes(), "\x0c\r\nAB" + std::string(12, ' ') + "C\r\n");
}

TEST_F(ConsoleTest, MaskedItemsFollowTheMaskAndSkipTheFitRule) {
  console.beginStatement(Channel::kPrinter);
  console.tabTo(8);
  // Two backslashes with seven blanks between them make a field of nine characters, so 12 is
  // followed by seven blanks. The second item uses the mask from its start again.
  console.useMask("\\       \\");
  console.printText("12", ItemSeparator::kAdjacent);
  console.printText("40", ItemSeparator::kLineEnd);
  EXPECT_EQ(printer.bytes(), "       12       40       \r\n");

  console.beginStatement(Channel::kScreen);
  // Columns 75 to 80 hold six characters of the fourteen the mask gives, and the other eight go to
  // the next row.
  console.locate(1, 75);
  console.useMask("######.##     ");
  console.printNumber(12.5, Precision::kDouble, ItemSeparator::kLineEnd);
  // No new line before the item: it wraps at column 80 instead.
  EXPECT_EQ(row(1).substr(74), "    12");
  EXPECT_EQ(row(2), paddedRow(".50     "));
}

// The console keeps the walks of the masks it used last: a mask used again,
// after others or within the same statement, must lay out as a new walk does.
TEST_F(ConsoleTest, AMaskUsedAgainStartsFromItsFirstCharacter) {
  std::vector<std::string> masks;
  for (int i = 0; i < 10; ++i) {
    // The number of dashes makes each mask different, although masks five apart have the same
    // field. The leading N shows whether a walk really began at the first character.
    masks.push_back("N" + std::string(static_cast<std::size_t>(i % 5 + 1), '#') + ".##" +
                    std::string(static_cast<std::size_t>(i), '-'));
  }
  std::string expected;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < masks.size(); ++i) {
      const std::size_t other = (i + 3) % masks.size();
      console.beginStatement(Channel::kPrinter);
      console.useMask(masks[i]);
      console.printNumber(round + 0.5, Precision::kDouble, ItemSeparator::kAdjacent);
      console.useMask(masks[other]);
      console.printNumber(7, Precision::kDouble, ItemSeparator::kAdjacent);
      // Back to the first mask within the statement: it must begin at its N again, not where the
      // earlier item left it. The last number follows without a new useMask, so it goes on from
      // the one before, which is why the third walk below takes two numbers.
      console.useMask(masks[i]);
      console.printNumber(-1.25, Precision::kDouble, ItemSeparator::kAdjacent);
      console.printNumber(static_cast<double>(i), Precision::kDouble, ItemSeparator::kLineEnd);

      MaskWalk first(masks[i]);
      MaskWalk second(masks[other]);
      MaskWalk third(masks[i]);
      first.appendNumber(expected, round + 0.5, Precision::kDouble);
      second.appendNumber(expected, 7, Precision::kDouble);
      third.appendNumber(expected, -1.25, Precision::kDouble);
      third.appendNumber(expected, static_cast<double>(i), Precision::kDouble);
      expected += "\r\n";
    }
  }
  EXPECT_EQ(printer.bytes(), expected);

  // The second round meets a mask that was already refused once; having seen it before must not
  // let it through.
  for (int use = 0; use < 2; ++use) {
    console.beginStatement(Channel::kScreen);
    console.useMask("TOTAL ");
    try {
      console.printNumber(1, Precision::kDouble, ItemSeparator::kLineEnd);
      ADD_FAILURE() << "a mask without a field is refused at every use";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.errorNumber(), kIllegalFunctionCall);
    }
  }
}

// Every mask the program prints through, more than the console keeps walks
// for: walks are found again, rewound, taken over and started afresh.
constexpr std::string_view kProgramMasks[] = {
    "###    ",       "\\       \\",  "\\                   \\",   "######.##     ",
    "###     ",      "\\        \\", "\\                     \\", "              #######.##     ",
    "#######.##   ", "##         ",  "      ######.##",           "######.##",
    "#######.##",
};

// Each item through the console's kept walks, on the screen (which copies
// runs of characters) and on paper, against a fresh walk's characters
// written one at a time.
TEST_F(ConsoleTest, EveryMaskOfTheProgramPrintsAsAFreshWalkWould) {
  // The amounts include zero, a negative, a fraction to be rounded and one with more digits than
  // the smaller fields can hold. The texts include an empty one and one of zero bytes.
  const double amounts[] = {0, 7, 12.5, -250.5, 1.0 / 3, 1000, 999999.99, 1234567.891};
  const std::string texts[] = {"01/02/85", "OFFICE RENT", "", std::string(3, '\0'),
                               "A DESCRIPTION LONGER THAN ANY FIELD"};
  Transcript transcript;
  console.screen().setObserver(&transcript);
  Screen expectedScreen;
  Transcript expectedTranscript;
  expectedScreen.setObserver(&expectedTranscript);
  std::string expectedPaper;

  constexpr std::size_t kMasks = std::size(kProgramMasks);
  int item = 0;
  for (const double amount : amounts) {
    // The step of 5 shares no factor with the 13 masks, so each also comes up once as the second
    // of a pair. Mask 9 meets itself, as 9 * 5 + 3 = 48 leaves 9, and is so used twice running.
    for (std::size_t first = 0; first < kMasks; ++first) {
      // Two items a statement, the second through a mask further on.
      const std::string_view masks[] = {kProgramMasks[first],
                                        kProgramMasks[(first * 5 + 3) % kMasks]};
      for (const Channel channel : {Channel::kScreen, Channel::kPrinter}) {
        console.beginStatement(channel);
        std::string line;
        for (std::size_t i = 0; i < 2; ++i) {
          const ItemSeparator separator =
              i == 0 ? ItemSeparator::kAdjacent : ItemSeparator::kLineEnd;
          console.useMask(masks[i]);
          MaskWalk fresh{FieldMask(masks[i])};
          if (masks[i].find('#') != std::string_view::npos) {
            console.printNumber(amount, Precision::kDouble, separator);
            fresh.appendNumber(line, amount, Precision::kDouble);
          } else {
            // The counter runs on through both channels and all amounts, so a mask meets different
            // texts as the rounds go by.
            const std::string& text = texts[item++ % std::size(texts)];
            console.printText(text, separator);
            fresh.appendText(line, text);
          }
        }
        if (channel == Channel::kPrinter) {
          expectedPaper += line + "\r\n";
        } else {
          // One character a call gives the expected screen no run to copy, so a fault in copying
          // runs would show as a difference.
          for (std::size_t at = 0; at < line.size(); ++at) {
            expectedScreen.writeCharacters(std::string_view(line).substr(at, 1));
          }
          expectedScreen.newLine();
        }
      }
    }
  }
  EXPECT_EQ(printer.bytes(), expectedPaper);
  // The rows at the end show only what has not scrolled away; the transcripts compare the lines
  // before them as well.
  EXPECT_EQ(transcript.lines(), expectedTranscript.lines());
  for (int r = 1; r <= kScreenRows; ++r) EXPECT_EQ(row(r), expectedScreen.rowText(r)) << r;
}

TEST_F(ConsoleTest, PrinterFailureIsFatalAtTheStatement) {
  class BrokenPort : public PrinterPort {
    // Only sending fails, so the error seen below can have come from nowhere else.
    int send(std::string_view) override { return kDeviceUnavailable; }
    int lineEnded() override { return 0; }
    int flush() override { return 0; }
  } broken;
  Console withBrokenPrinter(backEnd, broken);
  withBrokenPrinter.beginStatement(Channel::kPrinter);
  // The port's own error number must come out unchanged. Beginning the statement stays outside the
  // check, since the failure belongs to the printing.
  EXPECT_EQ(fatalErrorOf([&] { withBrokenPrinter.printText("X", ItemSeparator::kLineEnd); }),
            kDeviceUnavailable);
}

}  // namespace
}  // namespace brambledge::testing
