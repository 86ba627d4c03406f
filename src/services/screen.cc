#include "services/screen.h"

#include <cstddef>
#include <cstring>

#include "services/byte_words.h"

namespace brambledge {

namespace {

// Copies characters into cells up to the first line end, code 0 as a blank;
// returns how many it copied.
std::size_t copyRun(std::string_view characters, std::uint8_t* cells) {
  // Most runs hold neither a line end nor a code 0, and go as they stand. One
  // test for bytes below 14 finds both (and a few other control bytes, rare
  // enough to go the long way too).
  if (noWordHasOne(characters, [](std::uint64_t word) { return anyByteBelow(word, 14); })) {
    std::memcpy(cells, characters.data(), characters.size());
    return characters.size();
  }
  std::size_t length = 0;
  for (; length < characters.size(); ++length) {
    const auto character = static_cast<std::uint8_t>(characters[length]);
    if (character == '\r' || character == '\n') break;
    cells[length] = character == 0 ? ' ' : character;
  }
  return length;
}

}  // namespace

void ScreenObserver::charactersShown(std::string_view characters) {
  for (char character : characters) characterShown(static_cast<std::uint8_t>(character));
}

Screen::Screen() { clear(); }

void Screen::clear() {
  for (auto& row : cells_) row.fill(' ');
  firstRow_ = 0;
  row_ = 1;
  column_ = 1;
  if (observer_ != nullptr) observer_->screenCleared();
}

void Screen::scrollUp() {
  if (scrollObserver_ != nullptr) {
    const Row& top = rowCells(1);
    scrollObserver_->rowScrolledOff(
        std::string_view(reinterpret_cast<const char*>(top.data()), top.size()));
  }
  rowCells(1).fill(' ');
  firstRow_ = firstRow_ + 1 < kScrollingRows ? firstRow_ + 1 : 0;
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

// Writes the text a run at a time: the characters up to a line end or the
// end of the row go into the row together and reach the observer together.
void Screen::writeCharacters(std::string_view characters) {
  while (!characters.empty()) {
    if (characters.front() == '\r' || characters.front() == '\n') {
      newLine();
      characters.remove_prefix(1);
      continue;
    }
    const std::size_t room = static_cast<std::size_t>(kScreenColumns - column_ + 1);
    std::uint8_t* cells = &rowCells(row_)[column_ - 1];
    const std::size_t length = copyRun(characters.substr(0, room), cells);
    // The observer reads the run back from the row, where code 0 is a blank.
    if (observer_ != nullptr) {
      observer_->charactersShown(std::string_view(reinterpret_cast<const char*>(cells), length));
    }
    characters.remove_prefix(length);
    if (length == room) {
      newLine();
    } else {
      column_ += static_cast<int>(length);
    }
  }
}

void Screen::setCursor(int row, int column) {
  row_ = row;
  column_ = column;
}

void Screen::putCell(int row, int column, std::uint8_t character) {
  rowCells(row)[column - 1] = character == 0 ? ' ' : character;
}

std::string Screen::rowText(int row) const {
  const Row& cells = rowCells(row);
  return std::string(cells.begin(), cells.end());
}

}  // namespace brambledge
