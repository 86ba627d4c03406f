// The screen's history: the rows that scrolled off the top of the 80x25
// screen, and a view that pages back through them and forward again. A view
// only: nothing here changes the screen, the answers or the files.
//
// A pure model; the terminal back end paints the view.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/screen.h"

namespace brambledge {

// How many of the rows that scrolled away are kept: the most recent ones.
inline constexpr std::size_t kHistoryRows = 10000;

class ScreenHistory : public ScrollObserver {
 public:
  // Keeps a row that left the top of the screen (80 bytes), dropping the
  // oldest row once kHistoryRows are kept.
  void rowScrolledOff(std::string_view cells) override;
  // Forgets the newest rows. Rows dropped to make room for them stay
  // dropped: the history then holds fewer rows until it fills again.
  void newestRowsTakenBack(std::uint64_t count) override;

  std::size_t size() const { return rows_.size(); }

  // A kept row, 0 the oldest: 80 code page 437 bytes.
  std::string_view row(std::size_t index) const;

 private:
  using Row = std::array<std::uint8_t, kScreenColumns>;
  std::vector<Row> rows_;  // a ring once full, the oldest at oldest_
  std::size_t oldest_ = 0;
};

// Where the history view stands: how many rows above the live screen its
// top row is. 0 is the live screen itself.
class HistoryView {
 public:
  // PgUp: a screen (24 rows) further back, never above the oldest kept row.
  // False when it cannot move (nothing kept, or the oldest row already shown).
  bool pageBack(const ScreenHistory& history);
  // PgDn: a screen forward, down to the live screen. False when already live.
  bool pageForward();
  void returnToLive() { rowsBack_ = 0; }

  bool live() const { return rowsBack_ == 0; }

  // Row 1 to 24 of the view: a history row, or a live row of the screen
  // when the view reaches below the history's end.
  std::string row(const ScreenHistory& history, const Screen& screen, int viewRow) const;

  // The marker for row 25 while the view is not live, 80 characters.
  std::string marker(const ScreenHistory& history) const;

 private:
  std::size_t rowsBack_ = 0;
};

}  // namespace brambledge
