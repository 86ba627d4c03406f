// Keys as the line editor sees them, the back end that supplies them, and
// the break request.
#pragma once

#include <atomic>
#include <cstdint>

namespace brambledge {

class Console;

enum class KeyCode {
  kCharacter,  // a character key; `character` holds its code page 437 byte
  kEnter,
  kBackspace,
  kDelete,
  kLeft,
  kRight,
  kEnd,         // End, Ctrl-N
  kEraseToEnd,  // Ctrl-End, Ctrl-E
  kEscape,
  kInsert,  // Ins, Ctrl-R
  kTab,
  kBreak,         // Ctrl-C, Ctrl-Break
  kOtherSpecial,  // Up, Down, Home, PgUp, PgDn, function keys...: a beep
  kCapsLock,      // switches the console's Caps Lock; never reaches the line editor
  kEndOfInput,    // no key will ever come again (a pipe at its end)
};

struct Key {
  KeyCode code = KeyCode::kCharacter;
  std::uint8_t character = 0;

  static Key of(KeyCode code) { return Key{code, 0}; }
  static Key characterKey(std::uint8_t byte) { return Key{KeyCode::kCharacter, byte}; }
};

// The key a single typed byte stands for: 13 Enter, 8 and 127 Backspace,
// 9 Tab, 27 Esc, 3 Ctrl-C, 14 Ctrl-N, 5 Ctrl-E, 18 Ctrl-R; any other byte is
// a character key.
Key keyFromByte(std::uint8_t byte);

// Where keys come from and where the screen is shown: a real terminal, a
// pipe, or a test script.
class ConsoleBackEnd {
 public:
  virtual ~ConsoleBackEnd() = default;

  // Shows the console as it now stands and waits for the next key.
  virtual Key waitForKey(const Console& console) = 0;

  // A short beep.
  virtual void beep() = 0;

  // While the paper is behind the screen (a report printed in pieces), a
  // back end that shows the screen as it is written holds that output back:
  // a failed write to the paper takes the screen back to its last line on
  // paper, and the output with it. A back end that shows the screen only at
  // a wait for a key, when the paper has caught up, needs none of this.
  virtual void holdOutput(bool /*held*/) {}
  // A place in the output so far, and the output after such a place taken
  // back; only places taken while the output is held.
  virtual std::uint64_t outputMark() const { return 0; }
  virtual void takeOutputBackTo(std::uint64_t /*mark*/) {}
};

// A break (Ctrl-Break, SIGINT, SIGTERM, SIGHUP) asked for from anywhere, a
// signal handler included. It takes effect at the next key the program waits
// for and ends the run, so the program never clears it. The flag is
// lock-free, so a signal handler may set it.
inline constinit std::atomic<bool> breakRequestFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free);

inline void requestBreak() { breakRequestFlag.store(true); }
inline bool breakRequested() { return breakRequestFlag.load(); }

}  // namespace brambledge
