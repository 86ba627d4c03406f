// The 25x80 text screen as a grid of code page 437 bytes and a cursor. It
// does no terminal I/O: back ends read it and paint it.
//
// Rows 1 to 24 scroll; row 25 is blanked by clear() and otherwise never
// written. A character written in column 80 moves the cursor at once to
// column 1 of the next row, scrolling on row 24.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace brambledge {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kScrollingRows = 24;

// Told of what is written on the screen in reading order, for a back end
// that shows the screen as a stream of lines (the piped form).
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void characterShown(std::uint8_t character) = 0;  // code 0 comes as a blank
  // Characters shown one after another, as characterShown would be told of
  // them one at a time (which is what this default does).
  virtual void charactersShown(std::string_view characters);
  // Characters that are all printable ASCII (codes 32 to 126), as
  // charactersShown would be told of them (which is what this default does).
  virtual void plainCharactersShown(std::string_view characters) { charactersShown(characters); }
  virtual void rowEnded() = 0;  // a line end or a wrap
  virtual void screenCleared() = 0;
};

// Told of each row that leaves the top of the screen as rows 1 to 24
// scroll, for a back end that keeps a history of them.
class ScrollObserver {
 public:
  virtual ~ScrollObserver() = default;
  virtual void rowScrolledOff(std::string_view cells) = 0;  // the row's 80 bytes
  // The screen went back to how it stood `count` scrolls ago (Screen::
  // rollBack): the rows that left it since are to be forgotten.
  virtual void newestRowsTakenBack(std::uint64_t count) = 0;
};

class Screen {
 public:
  Screen();

  // Blanks all 25 rows and puts the cursor at row 1, column 1.
  void clear();

  // Writes each byte of the text in order by the screen's rules: 13 and 10
  // start a new line; code 0 shows as a blank; any other byte is shown as
  // its glyph.
  void writeCharacters(std::string_view characters);
  // The same for a text of printable ASCII characters only (isPlainText),
  // which needs no look at each byte.
  void writePlainCharacters(std::string_view characters);

  // The cursor to column 1 of the next row, scrolling rows 1 to 24 on row 24.
  void newLine();

  // Moves the cursor; the caller keeps it on the screen (rows 1 to 25,
  // columns 1 to 80).
  void setCursor(int row, int column);

  // Writes a cell without moving the cursor or telling the observer: the
  // line editor repainting its line.
  void putCell(int row, int column, std::uint8_t character);

  // Scrolls rows 1 to 24 up by one row.
  void scrollUp();

  int row() const { return state_.row; }
  int column() const { return state_.column; }
  std::uint8_t cell(int row, int column) const { return rowCells(row)[column - 1]; }

  // The 80 bytes of a row, 1-based.
  std::string rowText(int row) const;

  // How many times rows 1 to 24 have scrolled since the start: lets a back
  // end move what it already shows instead of painting it again.
  std::uint64_t scrollCount() const { return state_.scrollCount; }

  // The journal, for output that may yet be taken back (what the paper has
  // not caught up with): from startJournal on, every change is noted, and
  // rollBack(mark) puts the screen back as it stood when journalMark() gave
  // that mark. The observer is not told of the changes rollBack makes; the
  // scroll observer is told which rows to forget, then of the scrolls again.
  void startJournal();
  bool journaling() const { return journaling_; }
  std::size_t journalMark() const { return journalLength_; }
  void rollBack(std::size_t mark);
  // Ends the journal, keeping the screen as it stands.
  void stopJournal();

  void setObserver(ScreenObserver* observer) { observer_ = observer; }
  ScreenObserver* observer() const { return observer_; }
  void setScrollObserver(ScrollObserver* observer) { scrollObserver_ = observer; }

 private:
  using Row = std::array<std::uint8_t, kScreenColumns>;

  // Rows 1 to 24 are a ring that starts at firstRow, so a scroll blanks one
  // row and moves the start instead of copying 23 rows; row 25 stands apart.
  int rowIndex(int row) const {
    if (row > kScrollingRows) return kScrollingRows;
    const int index = state_.firstRow + row - 1;
    return index < kScrollingRows ? index : index - kScrollingRows;
  }
  Row& rowCells(int row) { return state_.cells[rowIndex(row)]; }
  const Row& rowCells(int row) const { return state_.cells[rowIndex(row)]; }

  // The changes themselves; the public calls note them in the journal first.
  void clearCells();
  void writeRuns(std::string_view characters);
  void writePlainRuns(std::string_view characters);
  void noteWritten(std::string_view characters);
  void advanceRow();
  void scrollRows();
  // Room for a change of `length` bytes at the journal's end.
  char* journalRoom(std::size_t length) {
    if (journalCapacity_ - journalLength_ < length) growJournal(length);
    char* const at = journal_.get() + journalLength_;
    journalLength_ += length;
    return at;
  }
  void growJournal(std::size_t length);
  void replay(std::string_view journal);

  // Everything the journal starts from.
  struct State {
    std::array<Row, kScreenRows> cells;
    int firstRow = 0;
    int row = 1;
    int column = 1;
    std::uint64_t scrollCount = 0;
  };

  State state_;
  ScreenObserver* observer_ = nullptr;
  ScrollObserver* scrollObserver_ = nullptr;
  bool journaling_ = false;
  State journalStart_;
  std::unique_ptr<char[]> journal_;
  std::size_t journalLength_ = 0;
  std::size_t journalCapacity_ = 0;
};

}  // namespace brambledge
