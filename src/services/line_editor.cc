/*
 * Applies keys one at a time to a line of text, a cursor and an insert flag, and tells the caller
 * how each went. Every change keeps the cursor between 0 and the text's length, which the inserts
 * and erases rely on. Enter leaves the text in place for the caller to read.
 */
#include "services/line_editor.h"

#include "services/screen.h"

namespace brambledge {

LineEditor::Outcome LineEditor::typeCharacter(char character) {
  // The limit is on the cursor, not the length: a full line can still be overtyped or inserted
  // into before its end.
  if (cursor_ >= kMaxAnswerLength) return Outcome::kBeep;
  if (insertMode_) {
    text_.insert(cursor_, 1, character);
    // A character inserted into a full line pushes the last one out.
    if (text_.size() > kMaxAnswerLength) text_.resize(kMaxAnswerLength);
  } else if (cursor_ < text_.size()) {
    text_[cursor_] = character;
  } else {
    text_.push_back(character);
  }
  ++cursor_;
  return Outcome::kEditing;
}

LineEditor::Outcome LineEditor::insertTab() {
  // Blanks up to the next screen column that is a multiple of 8.
  auto screenColumn = [this] {
    return static_cast<int>((startColumn_ - 1 + cursor_) % kScreenColumns) + 1;
  };
  // At least one blank goes in, even from a multiple of 8: starting at column 1, an empty line
  // gets 7 blanks and stands at column 8, and the next Tab adds 8 more.
  do {
    if (text_.size() >= kMaxAnswerLength) return Outcome::kBeep;
    text_.insert(cursor_, 1, ' ');
    ++cursor_;
  } while (screenColumn() % 8 != 0);
  return Outcome::kEditing;
}

LineEditor::Outcome LineEditor::press(const Key& key) {
  switch (key.code) {
    case KeyCode::kCharacter:
      return typeCharacter(static_cast<char>(key.character));
    case KeyCode::kEnter:
      insertMode_ = false;
      return Outcome::kAccepted;
    case KeyCode::kBackspace:
      if (cursor_ > 0) {
        --cursor_;
        text_.erase(cursor_, 1);
      }
      return Outcome::kEditing;
    case KeyCode::kDelete:
      if (cursor_ < text_.size()) text_.erase(cursor_, 1);
      return Outcome::kEditing;
    case KeyCode::kLeft:
      // Moving the cursor ends insert mode; typing, Backspace, Delete and Tab leave it on.
      insertMode_ = false;
      if (cursor_ > 0) --cursor_;
      return Outcome::kEditing;
    case KeyCode::kRight:
      insertMode_ = false;
      if (cursor_ < text_.size()) ++cursor_;
      return Outcome::kEditing;
    case KeyCode::kEnd:
      insertMode_ = false;
      cursor_ = text_.size();
      return Outcome::kEditing;
    case KeyCode::kEraseToEnd:
      insertMode_ = false;
      text_.erase(cursor_);
      return Outcome::kEditing;
    case KeyCode::kEscape:
      insertMode_ = false;
      text_.clear();
      cursor_ = 0;
      return Outcome::kEditing;
    case KeyCode::kInsert:
      insertMode_ = !insertMode_;
      return Outcome::kEditing;
    case KeyCode::kTab:
      return insertTab();
    case KeyCode::kBreak:
    // Input that has run out ends the line as a break does, since waiting for another key would be
    // useless.
    case KeyCode::kEndOfInput:
      return Outcome::kBreak;
    case KeyCode::kOtherSpecial:
    case KeyCode::kCapsLock:  // the console takes it before the editor
      return Outcome::kBeep;
  }
  return Outcome::kBeep;
}

}  // namespace brambledge
