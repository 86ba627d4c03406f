#include "services/screen.h"

namespace brambledge {

Screen::Screen() { clear(); }

void Screen::clear() {
  for (auto& row : cells_) row.fill(' ');
  row_ = 1;
  column_ = 1;
  if (observer_ != nullptr) observer_->screenCleared();
}

void Screen::scrollUp() {
  for (int r = 0; r + 1 < kScrollingRows; ++r) cells_[r] = cells_[r + 1];
  cells_[kScrollingRows - 1].fill(' ');
  ++scrollCount_;
}

void Screen::newLine() {
  column_ = 1;
  if (row_ >= kScrollingRows) {
    scrollUp();
    row_ = kScrollingRows;
  } else {
    ++row_;
  }
  if (observer_ != nullptr) observer_->rowEnded();
}

void Screen::writeCharacter(std::uint8_t character) {
  if (character == 13 || character == 10) {
    newLine();
    return;
  }
  if (character == 0) character = ' ';
  cells_[row_ - 1][column_ - 1] = character;
  if (observer_ != nullptr) observer_->characterShown(character);
  if (column_ == kScreenColumns) {
    newLine();
  } else {
    ++column_;
  }
}

void Screen::setCursor(int row, int column) {
  row_ = row;
  column_ = column;
}

void Screen::putCell(int row, int column, std::uint8_t character) {
  cells_[row - 1][column - 1] = character == 0 ? ' ' : character;
}

std::string Screen::rowText(int row) const {
  const auto& cells = cells_[row - 1];
  return std::string(cells.begin(), cells.end());
}

}  // namespace brambledge
