#include "services/screen_history.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_back_end.h"

namespace brambledge {
namespace {

using testing::paddedRow;

// A screen whose rows scroll into a history: `count` numbered lines written.
struct ScrolledScreen {
  Screen screen;
  ScreenHistory history;

  explicit ScrolledScreen(int count) {
    screen.setScrollObserver(&history);
    for (int line = 1; line <= count; ++line) {
      screen.writeCharacters("LINE " + std::to_string(line) + "\n");
    }
  }
};

TEST(ScreenHistory, KeepsTheRowsThatScrollOffTheTopInOrder) {
  // 30 lines and a line end leave lines 8 to 30 and the empty row 24 on
  // the screen; lines 1 to 7 went over the top.
  ScrolledScreen scrolled(30);
  ASSERT_EQ(scrolled.history.size(), 7u);
  for (std::size_t index = 0; index < 7; ++index) {
    EXPECT_EQ(scrolled.history.row(index), paddedRow("LINE " + std::to_string(index + 1)));
  }
  // A long typed line scrolled by the line editor goes the same way.
  Screen screen;
  ScreenHistory history;
  screen.setScrollObserver(&history);
  screen.putCell(1, 1, 'Q');
  screen.scrollUp();
  EXPECT_EQ(history.row(0), paddedRow("Q"));
}

TEST(ScreenHistory, KeepsOnlyTheMostRecentRowsOnceFull) {
  const int lines = static_cast<int>(kHistoryRows) + 500 + kScrollingRows - 1;
  ScrolledScreen scrolled(lines);
  ASSERT_EQ(scrolled.history.size(), kHistoryRows);
  EXPECT_EQ(scrolled.history.row(0), paddedRow("LINE 501"));
  EXPECT_EQ(scrolled.history.row(kHistoryRows - 1),
            paddedRow("LINE " + std::to_string(kHistoryRows + 500)));

  // Rows taken back from a full history leave the oldest in order; the
  // rows dropped for them stay dropped, and new rows follow the rest.
  scrolled.history.newestRowsTakenBack(100);
  ASSERT_EQ(scrolled.history.size(), kHistoryRows - 100);
  EXPECT_EQ(scrolled.history.row(0), paddedRow("LINE 501"));
  EXPECT_EQ(scrolled.history.row(kHistoryRows - 101),
            paddedRow("LINE " + std::to_string(kHistoryRows + 400)));
  scrolled.history.rowScrolledOff(paddedRow("NEW"));
  EXPECT_EQ(scrolled.history.row(kHistoryRows - 100), paddedRow("NEW"));
  scrolled.history.newestRowsTakenBack(kHistoryRows);
  EXPECT_EQ(scrolled.history.size(), 0u);
}

TEST(HistoryView, PagesAScreenAtATimeBackToTheOldestRowAndForwardToTheLiveScreen) {
  ScrolledScreen scrolled(60);  // 37 rows of history; lines 38 to 60 live
  const ScreenHistory& history = scrolled.history;
  ASSERT_EQ(history.size(), 37u);
  HistoryView view;
  ASSERT_TRUE(view.live());
  EXPECT_FALSE(view.pageForward()) << "the live screen is as far forward as it goes";

  ASSERT_TRUE(view.pageBack(history));
  EXPECT_EQ(view.row(history, scrolled.screen, 1), paddedRow("LINE 14"));
  EXPECT_EQ(view.row(history, scrolled.screen, 24), paddedRow("LINE 37"));
  EXPECT_EQ(view.marker(history),
            paddedRow(" HISTORY: ROWS 14 TO 37 OF 61.  PGUP/PGDN PAGE, ANY OTHER KEY RETURNS"));

  // The second page stops at the oldest row; the rest of the view is the
  // top of the live screen.
  ASSERT_TRUE(view.pageBack(history));
  EXPECT_EQ(view.row(history, scrolled.screen, 1), paddedRow("LINE 1"));
  EXPECT_EQ(view.row(history, scrolled.screen, 24), paddedRow("LINE 24"));
  EXPECT_FALSE(view.pageBack(history)) << "nothing older is kept";

  ASSERT_TRUE(view.pageForward());
  EXPECT_EQ(view.row(history, scrolled.screen, 1), paddedRow("LINE 25"));
  ASSERT_TRUE(view.pageForward());
  EXPECT_TRUE(view.live());

  HistoryView nothingKept;
  EXPECT_FALSE(nothingKept.pageBack(ScreenHistory()));
}

}  // namespace
}  // namespace brambledge
