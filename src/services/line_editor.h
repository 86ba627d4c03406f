// The line editor: one answer line being typed, as a value. Each key is one
// pure operation; the console shows the result on the screen.
#pragma once

#include <cstddef>
#include <string>

#include "services/keys.h"

namespace brambledge {

inline constexpr std::size_t kMaxAnswerLength = 255;

class LineEditor {
 public:
  enum class Outcome { kEditing, kBeep, kAccepted, kBreak };

  // startColumn: the 1-based screen column where the line begins; Tab
  // counts screen columns from it.
  explicit LineEditor(int startColumn) : startColumn_(startColumn) {}

  // Applies one key. kAccepted for Enter, kBreak for Ctrl-C and Ctrl-Break,
  // kBeep for a key that only beeps (special keys, a full line); the line
  // may still have changed for kEditing.
  Outcome press(const Key& key);

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  bool insertMode() const { return insertMode_; }

 private:
  Outcome typeCharacter(char character);
  Outcome insertTab();

  int startColumn_;
  std::string text_;
  std::size_t cursor_ = 0;
  bool insertMode_ = false;
};

}  // namespace brambledge
