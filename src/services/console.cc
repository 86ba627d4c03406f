/*
 * Sends program output to the screen or the printer and reads typed answers back. A statement
 * first picks its channel, which also drops any mask, and the items after it are laid out by that
 * channel's column until the next statement begins. While paper lags behind, screen changes are
 * journalled and terminal output is held, so both can be taken back to a given paper line if
 * printing fails. Reading a key flushes the printer first, and answers are asked for again until
 * they parse.
 */
#include "services/console.h"

#include <algorithm>

#include "services/byte_words.h"
#include "services/fast_paths.h"
#include "services/fatal.h"

namespace brambledge {

Console::Console(ConsoleBackEnd& backEnd, PrinterPort& printerPort)
    : backEnd_(backEnd), printer_(printerPort) {
  // The printer gets this object's address, so the console must stay where it was built.
  printer_.setFollower(this);
}

void Console::paperBehind() {
  screen_.startJournal();
  backEnd_.holdOutput(true);
  lineEndMarks_.clear();
}

void Console::paperLineEnded() {
  // Screen and output positions are kept as a pair, one per paper line, so that a failure can
  // return both to the same moment.
  lineEndMarks_.push_back({screen_.journalMark(), backEnd_.outputMark()});
}

void Console::paperCaughtUp() {
  screen_.stopJournal();
  backEnd_.holdOutput(false);
  lineEndMarks_.clear();
}

void Console::paperFailed(std::optional<std::size_t> line) {
  // The line is an index into the marks gathered since paperBehind. Without one, or with one past
  // the marks, nothing is taken back and the held output is simply let go.
  if (line && *line < lineEndMarks_.size()) {
    screen_.rollBack(lineEndMarks_[*line].screen);
    backEnd_.takeOutputBackTo(lineEndMarks_[*line].output);
  }
  // Must come after the roll back, as it ends the journal and clears the marks used above.
  paperCaughtUp();
}

void Console::clearScreen() { screen_.clear(); }

void Console::locate(int row, int column, CallSite where) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) {
    fatalError(kIllegalFunctionCall, where);
  }
  screen_.setCursor(row, column);
}

void Console::beginStatement(Channel channel, CallSite where) {
  channel_ = channel;
  statementSite_ = where;
  mask_ = nullptr;
}

// Masks are kept by their text, so a repeated one is rewound instead of being set up again. A new
// mask takes over the slots in turn.
void Console::useMask(std::string_view mask) {
  for (MaskWalk& walk : maskWalks_) {
    if (walk.mask() == mask) {
      walk.rewind();
      mask_ = &walk;
      return;
    }
  }
  mask_ = &maskWalks_[nextMaskSlot_];
  nextMaskSlot_ = (nextMaskSlot_ + 1) % maskWalks_.size();
  mask_->restart(mask);
}

int Console::channelColumn() const {
  // Columns count from 0 here, while the screen counts from 1.
  return channel_ == Channel::kScreen ? screen_.column() - 1 : printer_.column();
}

// A text of printable ASCII characters, most of what the program shows, is
// looked at once here rather than by the screen, the transcript and the
// printer each.
void Console::writeCharacters(std::string_view characters, bool knownPlain) {
  const bool plain = !generalPathsOnly && (knownPlain || isPlainText(characters));
  if (channel_ == Channel::kScreen) {
    if (plain) {
      screen_.writePlainCharacters(characters);
    } else {
      screen_.writeCharacters(characters);
    }
  } else if (plain) {
    printer_.writePlainCharacters(characters, statementSite_);
  } else {
    printer_.writeCharacters(characters, statementSite_);
  }
}

// Never more than a line's worth: callers stop short of the end of the line.
void Console::writeBlanks(int count) {
  static constexpr std::string_view kBlankLine =
      "                                                                                ";
  static_assert(kBlankLine.size() == kScreenColumns && kBlankLine.size() == kPrinterWidth);
  if (count > 0) writeCharacters(kBlankLine.substr(0, static_cast<std::size_t>(count)));
}

void Console::writeLineEnd() {
  if (channel_ == Channel::kScreen) {
    screen_.newLine();
  } else {
    printer_.lineEnd(statementSite_);
  }
}

void Console::writeItem(std::string_view characters, bool fitRule, ItemSeparator separator,
                        bool knownPlain) {
  const int width = channel_ == Channel::kScreen ? kScreenColumns : kPrinterWidth;
  if (fitRule) {
    int column = channelColumn();
    // With 80 columns, an item of 5 characters still fits at column 75 and one of 6 moves to the
    // next line. At column 0 no line end is written, however long the item, since a fresh line
    // would give no more room.
    if (column != 0 && static_cast<int>(characters.size()) > width - column) writeLineEnd();
  }
  writeCharacters(characters, knownPlain);
  switch (separator) {
    case ItemSeparator::kAdjacent:
      break;
    case ItemSeparator::kLineEnd:
      writeLineEnd();
      break;
    case ItemSeparator::kNextZone: {
      int column = channelColumn();
      // A column already on a zone boundary still moves on by a whole zone. The next zone must fit
      // in full before the line's end, otherwise the item ends the line.
      int blanks = kZoneWidth - column % kZoneWidth;
      if (column + blanks + kZoneWidth > width) {
        writeLineEnd();
      } else {
        writeBlanks(blanks);
      }
      break;
    }
  }
}

void Console::printText(std::string_view text, ItemSeparator separator) {
  if (mask_ != nullptr) {
    maskedItem_.clear();
    mask_->appendText(maskedItem_, text, statementSite_);
    writeItem(maskedItem_, false, separator);
  } else {
    writeItem(text, true, separator);
  }
}

void Console::printNumber(double value, Precision precision, ItemSeparator separator) {
  if (mask_ != nullptr) {
    maskedItem_.clear();
    mask_->appendNumber(maskedItem_, value, precision, statementSite_);
    writeItem(maskedItem_, false, separator);
  } else {
    // The trailing blank is part of the item, so it counts when the fit is tested.
    writeItem(numberText(value, precision) + " ", true, separator);
  }
}

void Console::printLaidOut(std::string_view characters, ItemSeparator separator) {
  writeItem(characters, false, separator);
}

// The caller vouches that the characters are printable ASCII, codes 32 to 126; they are not looked
// at again.
void Console::printPlainLaidOut(std::string_view characters, ItemSeparator separator) {
  writeItem(characters, false, separator, true);
}

void Console::tabTo(int column) {
  // Counted from 0 and wrapped at the screen width: column 25 gives 24, and 81 gives 0 on an
  // 80-column line. When the line is already past the target, the tab lands on the next line, so
  // the column is read again for the blanks.
  const int target = (column - 1) % kScreenColumns;
  if (channelColumn() > target) writeLineEnd();
  writeBlanks(target - channelColumn());
}

// "\n" is code 10, which the screen takes as a line end.
void Console::showOnScreen(std::string_view text) { screen_.writeCharacters(text); }

void Console::flushPrinter() { printer_.flush(statementSite_); }

Key Console::nextKey() {
  flushPrinter();
  for (;;) {
    // Looked at on both sides of the wait, because a break may be requested before it or during
    // it. Caps Lock only flips the state and is never returned to the caller.
    if (breakRequested()) throw ProgramStop::breakRequest();
    const Key key = backEnd_.waitForKey(*this);
    if (breakRequested()) throw ProgramStop::breakRequest();
    if (key.code != KeyCode::kCapsLock) return key;
    capsLock_ = !capsLock_;
  }
}

// Paints the edited line from its start, scrolling when it runs past row
// 24, blanks what a shorter line no longer covers and puts the cursor at
// the editing position.
void Console::showEditedLine(int startRow, int startColumn, std::size_t shownLength) {
  const std::string& text = editor_->text();
  auto place = [&](std::size_t index, int& row, int& column) {
    // From column 78 of row 5, index 3 gives 77 + 3 = 80, which is column 1 of row 6.
    std::size_t linear = static_cast<std::size_t>(startColumn - 1) + index;
    row = startRow + static_cast<int>(linear / kScreenColumns);
    column = static_cast<int>(linear % kScreenColumns) + 1;
  };
  int row = 0;
  int column = 0;
  for (std::size_t i = 0; i < std::max(text.size(), shownLength); ++i) {
    place(i, row, column);
    if (row > kScrollingRows) break;
    screen_.putCell(row, column, i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
  }
  place(editor_->cursor(), row, column);
  screen_.setCursor(std::min(row, kScrollingRows), column);
}

namespace {

// Tells the observer of a typed line as the screen shows it: row by row,
// with a row end wherever the line wraps past column 80.
void showTypedLine(ScreenObserver& observer, std::string_view line, int startColumn) {
  // Starting at column 78 the first piece has 3 characters. A piece that exactly fills its row
  // reports a row end even when nothing follows.
  auto room = static_cast<std::size_t>(kScreenColumns - startColumn + 1);
  while (!line.empty()) {
    const std::string_view piece = line.substr(0, room);
    observer.charactersShown(piece);
    line.remove_prefix(piece.size());
    if (piece.size() == room) observer.rowEnded();
    room = kScreenColumns;
  }
}

}  // namespace

std::string Console::readLine() {
  int startRow = screen_.row();
  const int startColumn = screen_.column();
  // Kept in a member because showEditedLine reads the text and cursor from it.
  editor_.emplace(startColumn);
  std::size_t shownLength = 0;
  for (;;) {
    Key key = nextKey();
    LineEditor::Outcome outcome = editor_->press(key);
    if (outcome == LineEditor::Outcome::kBreak) {
      editor_.reset();
      throw ProgramStop::breakRequest();
    }
    if (outcome == LineEditor::Outcome::kBeep) backEnd_.beep();
    // Keep the whole line and its cursor on the scrolling rows.
    std::size_t end = std::max(editor_->text().size(), editor_->cursor());
    int lastRow = startRow + static_cast<int>((static_cast<std::size_t>(startColumn - 1) + end) /
                                              kScreenColumns);
    while (lastRow > kScrollingRows) {
      // The start row moves up with the screen contents, so the repaint lands on the text's new
      // place.
      screen_.scrollUp();
      --startRow;
      --lastRow;
    }
    showEditedLine(startRow, startColumn, shownLength);
    // Remembered so that the next paint blanks the cells a deletion leaves behind.
    shownLength = editor_->text().size();
    if (outcome == LineEditor::Outcome::kAccepted) break;
  }
  // Copied out before the editor is dropped.
  std::string line = editor_->text();
  // The line end goes after the whole typed text, wherever the cursor was.
  std::size_t linear = static_cast<std::size_t>(startColumn - 1) + line.size();
  screen_.setCursor(std::min(startRow + static_cast<int>(linear / kScreenColumns), kScrollingRows),
                    static_cast<int>(linear % kScreenColumns) + 1);
  if (ScreenObserver* observer = screen_.observer()) showTypedLine(*observer, line, startColumn);
  editor_.reset();
  screen_.newLine();
  return line;
}

ParsedAnswer Console::ask(std::string_view prompt, bool showQuestionMark, AnswerKind kind) {
  for (;;) {
    showOnScreen(prompt);
    if (showQuestionMark) showOnScreen("? ");
    ParsedAnswer answer = parseAnswer(readLine(), kind);
    if (answer.status == ParsedAnswer::Status::kAccepted) return answer;
    // An overflow is not fatal here: both messages appear and the prompt is shown again.
    if (answer.status == ParsedAnswer::Status::kOverflow) showOnScreen("Overflow\n");
    showOnScreen("?Redo from start\n");
  }
}

std::string Console::askText(std::string_view prompt, bool showQuestionMark) {
  return ask(prompt, showQuestionMark, AnswerKind::kText).text;
}

std::int16_t Console::askInteger(std::string_view prompt, bool showQuestionMark) {
  // The cast loses nothing, as parseAnswer accepts only whole numbers from -32768 to 32767.
  return static_cast<std::int16_t>(ask(prompt, showQuestionMark, AnswerKind::kInteger).number);
}

float Console::askSingle(std::string_view prompt, bool showQuestionMark) {
  return static_cast<float>(ask(prompt, showQuestionMark, AnswerKind::kSingle).number);
}

}  // namespace brambledge
