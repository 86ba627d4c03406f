/*
 * Feeds scripted keys to the console and turns what the screen shows into strings a test can
 * compare. Each wait records the rows before it hands over a key, so a wait after the last key
 * adds an entry too.
 */
#include "support/scripted_back_end.h"

namespace brambledge::testing {

std::vector<Key> typed(std::string_view text) {
  std::vector<Key> keys;
  for (char character : text) {
    keys.push_back(character == '\n' ? Key::of(KeyCode::kEnter)
                                     : keyFromByte(static_cast<std::uint8_t>(character)));
  }
  return keys;
}

Key ScriptedBackEnd::waitForKey(const Console& console) {
  screens_.push_back(screenRows(console.screen()));
  // next_ stays at the end, so later waits get the same answer.
  if (next_ >= keys_.size()) return Key::of(KeyCode::kEndOfInput);
  return keys_[next_++];
}

std::string Transcript::text() const {
  std::string joined;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines_[i];
  }
  return joined;
}

std::vector<std::string> screenRows(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) rows.push_back(screen.rowText(row));
  return rows;
}

}  // namespace brambledge::testing
