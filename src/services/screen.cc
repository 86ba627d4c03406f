#include "services/screen.h"

#include <algorithm>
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

namespace {

// The journal's changes: a letter, then what the change needs.
constexpr char kCleared = 'C';
constexpr char kWritten = 'W';  // then the length (4 bytes) and the characters
constexpr char kNewLine = 'N';
constexpr char kCursorSet = 'S';  // then the row and the column, a byte each
constexpr char kCellPut = 'P';    // then the row, the column and the character
constexpr char kScrolled = 'U';

}  // namespace

Screen::Screen() { clearCells(); }

void Screen::growJournal(std::size_t length) {
  const std::size_t capacity = std::max(2 * journalCapacity_, journalLength_ + length + 4096);
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  if (journalLength_ > 0) std::memcpy(grown.get(), journal_.get(), journalLength_);
  journal_ = std::move(grown);
  journalCapacity_ = capacity;
}

void Screen::clear() {
  if (journaling_) *journalRoom(1) = kCleared;
  clearCells();
}

void Screen::clearCells() {
  for (auto& row : state_.cells) row.fill(' ');
  state_.firstRow = 0;
  state_.row = 1;
  state_.column = 1;
  if (observer_ != nullptr) observer_->screenCleared();
}

void Screen::scrollUp() {
  if (journaling_) *journalRoom(1) = kScrolled;
  scrollRows();
}

void Screen::scrollRows() {
  if (scrollObserver_ != nullptr) {
    const Row& top = rowCells(1);
    scrollObserver_->rowScrolledOff(
        std::string_view(reinterpret_cast<const char*>(top.data()), top.size()));
  }
  rowCells(1).fill(' ');
  state_.firstRow = state_.firstRow + 1 < kScrollingRows ? state_.firstRow + 1 : 0;
  ++state_.scrollCount;
}

void Screen::newLine() {
  if (journaling_) *journalRoom(1) = kNewLine;
  advanceRow();
}

void Screen::advanceRow() {
  state_.column = 1;
  if (state_.row >= kScrollingRows) {
    scrollRows();
    state_.row = kScrollingRows;
  } else {
    ++state_.row;
  }
  if (observer_ != nullptr) observer_->rowEnded();
}

void Screen::noteWritten(std::string_view characters) {
  const auto length = static_cast<std::uint32_t>(characters.size());
  char* const at = journalRoom(1 + sizeof length + length);
  at[0] = kWritten;
  std::memcpy(at + 1, &length, sizeof length);
  std::memcpy(at + 1 + sizeof length, characters.data(), length);
}

void Screen::writeCharacters(std::string_view characters) {
  if (journaling_) noteWritten(characters);
  writeRuns(characters);
}

void Screen::writePlainCharacters(std::string_view characters) {
  if (journaling_) noteWritten(characters);
  writePlainRuns(characters);
}

// A row's worth at a time, as writeRuns takes them, with nothing to look at.
void Screen::writePlainRuns(std::string_view characters) {
  while (!characters.empty()) {
    const std::size_t room = static_cast<std::size_t>(kScreenColumns - state_.column + 1);
    const std::size_t length = std::min(room, characters.size());
    std::uint8_t* cells = &rowCells(state_.row)[state_.column - 1];
    std::memcpy(cells, characters.data(), length);
    if (observer_ != nullptr) observer_->plainCharactersShown(characters.substr(0, length));
    characters.remove_prefix(length);
    if (length == room) {
      advanceRow();
    } else {
      state_.column += static_cast<int>(length);
    }
  }
}

// Writes the text a run at a time: the characters up to a line end or the
// end of the row go into the row together and reach the observer together.
void Screen::writeRuns(std::string_view characters) {
  while (!characters.empty()) {
    if (characters.front() == '\r' || characters.front() == '\n') {
      advanceRow();
      characters.remove_prefix(1);
      continue;
    }
    const std::size_t room = static_cast<std::size_t>(kScreenColumns - state_.column + 1);
    std::uint8_t* cells = &rowCells(state_.row)[state_.column - 1];
    const std::size_t length = copyRun(characters.substr(0, room), cells);
    // The observer reads the run back from the row, where code 0 is a blank.
    if (observer_ != nullptr) {
      observer_->charactersShown(std::string_view(reinterpret_cast<const char*>(cells), length));
    }
    characters.remove_prefix(length);
    if (length == room) {
      advanceRow();
    } else {
      state_.column += static_cast<int>(length);
    }
  }
}

void Screen::setCursor(int row, int column) {
  if (journaling_) {
    char* const at = journalRoom(3);
    at[0] = kCursorSet;
    at[1] = static_cast<char>(row);
    at[2] = static_cast<char>(column);
  }
  state_.row = row;
  state_.column = column;
}

void Screen::putCell(int row, int column, std::uint8_t character) {
  if (journaling_) {
    char* const at = journalRoom(4);
    at[0] = kCellPut;
    at[1] = static_cast<char>(row);
    at[2] = static_cast<char>(column);
    at[3] = static_cast<char>(character);
  }
  rowCells(row)[column - 1] = character == 0 ? ' ' : character;
}

std::string Screen::rowText(int row) const {
  const Row& cells = rowCells(row);
  return std::string(cells.begin(), cells.end());
}

void Screen::startJournal() {
  journalStart_ = state_;
  journalLength_ = 0;
  journaling_ = true;
}

void Screen::stopJournal() {
  journaling_ = false;
  journalLength_ = 0;
}

void Screen::rollBack(std::size_t mark) {
  if (!journaling_) return;
  if (scrollObserver_ != nullptr) {
    scrollObserver_->newestRowsTakenBack(state_.scrollCount - journalStart_.scrollCount);
  }
  ScreenObserver* const observer = observer_;
  observer_ = nullptr;
  journaling_ = false;
  state_ = journalStart_;
  replay(std::string_view(journal_.get(), std::min(mark, journalLength_)));
  observer_ = observer;
  journalLength_ = 0;
}

void Screen::replay(std::string_view journal) {
  const auto byteAt = [&](std::size_t at) { return static_cast<std::uint8_t>(journal[at]); };
  std::size_t at = 0;
  while (at < journal.size()) {
    const char change = journal[at++];
    switch (change) {
      case kCleared:
        clearCells();
        break;
      case kWritten: {
        std::uint32_t length = 0;
        std::memcpy(&length, journal.data() + at, sizeof length);
        at += sizeof length;
        writeRuns(journal.substr(at, length));
        at += length;
        break;
      }
      case kNewLine:
        advanceRow();
        break;
      case kCursorSet:
        state_.row = byteAt(at);
        state_.column = byteAt(at + 1);
        at += 2;
        break;
      case kCellPut:
        rowCells(byteAt(at))[byteAt(at + 1) - 1] = byteAt(at + 2) == 0 ? ' ' : byteAt(at + 2);
        at += 3;
        break;
      case kScrolled:
        scrollRows();
        break;
    }
  }
}

}  // namespace brambledge
