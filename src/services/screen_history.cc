#include "services/screen_history.h"

#include <algorithm>
#include <cstring>

namespace brambledge {

void ScreenHistory::rowScrolledOff(std::string_view cells) {
  Row row;
  row.fill(' ');
  std::memcpy(row.data(), cells.data(), std::min(cells.size(), row.size()));
  if (rows_.size() < kHistoryRows) {
    // All at once, so that the history never moves or grows past its size.
    if (rows_.empty()) rows_.reserve(kHistoryRows);
    rows_.push_back(row);
    return;
  }
  rows_[oldest_] = row;
  oldest_ = (oldest_ + 1) % kHistoryRows;
}

void ScreenHistory::newestRowsTakenBack(std::uint64_t count) {
  // The oldest row first again, so that the newest are the last.
  std::rotate(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(oldest_), rows_.end());
  oldest_ = 0;
  rows_.resize(rows_.size() -
               static_cast<std::size_t>(std::min<std::uint64_t>(count, rows_.size())));
}

std::string_view ScreenHistory::row(std::size_t index) const {
  const Row& cells = rows_[(oldest_ + index) % rows_.size()];
  return std::string_view(reinterpret_cast<const char*>(cells.data()), cells.size());
}

bool HistoryView::pageBack(const ScreenHistory& history) {
  const std::size_t back = std::min(rowsBack_ + kScrollingRows, history.size());
  if (back == rowsBack_) return false;
  rowsBack_ = back;
  return true;
}

bool HistoryView::pageForward() {
  if (rowsBack_ == 0) return false;
  rowsBack_ -= std::min<std::size_t>(rowsBack_, kScrollingRows);
  return true;
}

// The view's rows are the history followed by the live rows 1 to 24; the
// view's top row stands rowsBack_ rows above the live screen's top.
std::string HistoryView::row(const ScreenHistory& history, const Screen& screen,
                             int viewRow) const {
  const std::size_t index = history.size() - rowsBack_ + static_cast<std::size_t>(viewRow - 1);
  if (index < history.size()) return std::string(history.row(index));
  return screen.rowText(static_cast<int>(index - history.size()) + 1);
}

std::string HistoryView::marker(const ScreenHistory& history) const {
  const std::size_t top = history.size() - rowsBack_ + 1;
  std::string text = " HISTORY: ROWS " + std::to_string(top) + " TO " +
                     std::to_string(top + kScrollingRows - 1) + " OF " +
                     std::to_string(history.size() + kScrollingRows) +
                     ".  PGUP/PGDN PAGE, ANY OTHER KEY RETURNS";
  text.resize(kScreenColumns, ' ');
  return text;
}

}  // namespace brambledge
