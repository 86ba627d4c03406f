/*
 * Checks the text screen by building the same picture in two ways and comparing them: a run of
 * text against its single characters, and changes rolled back against changes never made.
 * Characters move the cursor and scroll the rows; a transcript records what the screen's observer
 * is told, and a ScreenHistory takes the rows that scroll off. Observers are attached before the
 * changes they are meant to hear, and a journal is started before its marks are taken.
 */
#include "services/screen.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "services/screen_history.h"
#include "support/scripted_back_end.h"

namespace brambledge::testing {
namespace {

// A screen with its transcript, written from a given cursor position.
struct WrittenScreen {
  Screen screen;
  Transcript transcript;

  // The screen is given the address of the transcript beside it, so the pair is built in place and
  // not copied.
  WrittenScreen(int row, int column) {
    screen.setObserver(&transcript);
    screen.setCursor(row, column);
  }
};

TEST(Screen, ARunOfCharactersIsWrittenAsItsCharactersOneByOne) {
  std::string hundredRows;
  for (int i = 0; i < 100; ++i) hundredRows += "ROW " + std::to_string(i) + "\n";
  const struct {
    const char* label;
    int row;
    int column;
    std::string text;
  } cases[] = {
      {"a plain run past the end of the row", 3, 70, std::string(30, 'P')},
      {"line ends inside runs", 1, 1, "ABCDEFGHIJ\rKLMNOPQRS\nTUV\r\nW"},
      {"a line end as the ninth byte", 1, 1, "12345678\nABCDEFGHIJKLMNOPQ"},
      {"code 0 in a long run and a short one", 1, 1,
       std::string("ABCDEFGHIJK\0MNOPQ", 17) + "\n" + std::string("AB\0D", 4)},
      {"the bottom row wraps into a scroll", 24, 75, "0123456789"},
      {"row 25 wraps into a scroll", 25, 78, "ABCDE"},
      {"a hundred rows take the scroll round several times", 1, 1, hundredRows},
      {"bytes above 127", 2, 2, "\x80\xC9\xFE\xFF\x7F\x01\x1B tail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WrittenScreen whole(c.row, c.column);
    WrittenScreen single(c.row, c.column);
    whole.screen.writeCharacters(c.text);
    // Passing single characters leaves no run to take in one piece, which makes this screen the
    // reference for the other.
    for (std::size_t at = 0; at < c.text.size(); ++at)
      single.screen.writeCharacters(c.text.substr(at, 1));
    EXPECT_EQ(screenRows(whole.screen), screenRows(single.screen));
    EXPECT_EQ(whole.screen.row(), single.screen.row());
    EXPECT_EQ(whole.screen.column(), single.screen.column());
    EXPECT_EQ(whole.screen.scrollCount(), single.screen.scrollCount());
    // The pictures could agree while the observer was told something different, so the transcripts
    // are compared as well.
    EXPECT_EQ(whole.transcript.lines(), single.transcript.lines());
  }
}

TEST(Screen, RowsReadBackInOrderAfterManyScrolls) {
  Screen screen;
  for (int i = 1; i <= 60; ++i) screen.writeCharacters("ROW " + std::to_string(i) + "\n");
  screen.putCell(5, 1, 'X');
  // The first 23 line ends move the cursor down to row 24 and the other 37 scroll, so row 1 shows
  // ROW 38 and row 23 shows ROW 60. Row 5 held ROW 42 and now reads XOW 42.
  for (int row = 1; row <= 23; ++row) {
    const std::string expected = "ROW " + std::to_string(37 + row);
    EXPECT_EQ(screen.rowText(row), paddedRow(row == 5 ? "X" + expected.substr(1) : expected))
        << row;
  }
  EXPECT_EQ(screen.cell(5, 1), 'X');
  EXPECT_EQ(screen.rowText(24), paddedRow(""));
  EXPECT_EQ(screen.rowText(25), paddedRow(""));
  EXPECT_EQ(screen.scrollCount(), 37u);

  screen.clear();
  // Text after clear starts at row 1, however far the rows had scrolled before.
  screen.writeCharacters("AFTER");
  EXPECT_EQ(screen.rowText(1), paddedRow("AFTER"));
  EXPECT_EQ(screen.rowText(2), paddedRow(""));
}

// A journal taken back to any of its marks leaves the screen and its
// history as the changes up to that mark alone would have, whatever kind
// they were; the observer hears nothing of the taking back.
TEST(Screen, AJournalTakenBackLeavesTheScreenAsAtItsMark) {
  using Change = void (*)(Screen&);
  const Change changes[] = {
      [](Screen& s) { s.writeCharacters("FIRST LINE\nSECOND"); },
      [](Screen& s) { s.newLine(); },
      [](Screen& s) {
        for (int i = 0; i < 30; ++i) s.writeCharacters("SCROLLING " + std::to_string(i) + "\n");
      },
      [](Screen& s) { s.setCursor(3, 70); },
      [](Screen& s) { s.writeCharacters(std::string(20, 'W')); },
      [](Screen& s) { s.putCell(10, 5, 'P'); },
      [](Screen& s) { s.scrollUp(); },
      [](Screen& s) { s.clear(); },
      [](Screen& s) { s.writeCharacters(std::string("AFTER\0CLEAR", 11)); },
  };
  // Writes 24 line ends, the last of which scrolls. The history thus holds a row from before the
  // journal, which rolling back must leave there.
  const auto prepared = [](Screen& screen) {
    screen.writeCharacters("BEFORE THE JOURNAL\n");
    for (int i = 0; i < 23; ++i) screen.writeCharacters("OLD " + std::to_string(i) + "\n");
  };
  // A cut of 0 takes back all nine changes and a cut of 9 none, so every mark between two changes
  // is tried.
  for (std::size_t cut = 0; cut <= std::size(changes); ++cut) {
    Screen taken;
    ScreenHistory takenHistory;
    Transcript takenTranscript;
    taken.setScrollObserver(&takenHistory);
    prepared(taken);
    // Attached after the preparation, so the transcript holds the journaled changes alone.
    taken.setObserver(&takenTranscript);
    taken.startJournal();
    std::size_t mark = taken.journalMark();
    for (std::size_t i = 0; i < std::size(changes); ++i) {
      changes[i](taken);
      // All the changes are made in each round; just the mark to return to differs.
      if (i + 1 == cut) mark = taken.journalMark();
    }
    const std::vector<std::string> heard = takenTranscript.lines();
    taken.rollBack(mark);
    // Rolling back also ends the journal, even at a mark in the middle.
    EXPECT_FALSE(taken.journaling());
    EXPECT_EQ(takenTranscript.lines(), heard) << cut;

    // The reference screen makes the first changes up to the cut and has no journal at all.
    Screen alone;
    ScreenHistory aloneHistory;
    alone.setScrollObserver(&aloneHistory);
    prepared(alone);
    for (std::size_t i = 0; i < cut; ++i) changes[i](alone);

    for (int row = 1; row <= kScreenRows; ++row) {
      EXPECT_EQ(taken.rowText(row), alone.rowText(row)) << cut << ", row " << row;
    }
    EXPECT_EQ(taken.row(), alone.row()) << cut;
    EXPECT_EQ(taken.column(), alone.column()) << cut;
    EXPECT_EQ(taken.scrollCount(), alone.scrollCount()) << cut;
    // Asserted, because the loop below reads both histories by the same index.
    ASSERT_EQ(takenHistory.size(), aloneHistory.size()) << cut;
    for (std::size_t i = 0; i < aloneHistory.size(); ++i) {
      EXPECT_EQ(takenHistory.row(i), aloneHistory.row(i)) << cut << ", history row " << i;
    }
  }
}

}  // namespace
}  // namespace brambledge::testing
