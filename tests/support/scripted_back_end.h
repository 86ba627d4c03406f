// The console's back end for tests: keys from a script, and what the screen
// showed, kept as lines of text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/console.h"
#include "services/keys.h"
#include "services/screen.h"

namespace brambledge::testing {

// Each byte of the text is one key through keyFromByte, but '\n' is Enter.
std::vector<Key> typed(std::string_view text);

// Keys from a list; when the list runs out the input has ended, which stops
// the program as a break does.
class ScriptedBackEnd : public ConsoleBackEnd {
 public:
  explicit ScriptedBackEnd(std::vector<Key> keys) : keys_(std::move(keys)) {}

  Key waitForKey(const Console& console) override;
  void beep() override { ++beeps_; }

  int beeps() const { return beeps_; }
  std::size_t keysLeft() const { return keys_.size() - next_; }
  // The screen as it stood at each wait for a key.
  const std::vector<std::vector<std::string>>& screens() const { return screens_; }

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
  int beeps_ = 0;
  std::vector<std::vector<std::string>> screens_;
};

// Everything written on the screen in order, one entry per screen line as
// it was written (typed answers included); a cleared screen starts an entry
// "<clear>".
class Transcript : public ScreenObserver {
 public:
  Transcript() : lines_(1) {}
  void characterShown(std::uint8_t character) override {
    lines_.back().push_back(static_cast<char>(character));
  }
  void rowEnded() override { lines_.emplace_back(); }
  void screenCleared() override {
    lines_.back() += "<clear>";
    lines_.emplace_back();
  }
  const std::vector<std::string>& lines() const { return lines_; }
  // All lines joined with "\n".
  std::string text() const;

 private:
  std::vector<std::string> lines_;
};

// All 25 rows of a screen, trailing blanks kept.
std::vector<std::string> screenRows(const Screen& screen);

// A screen row of 80 characters: the text, then blanks.
inline std::string paddedRow(std::string text) {
  text.resize(kScreenColumns, ' ');
  return text;
}

}  // namespace brambledge::testing
