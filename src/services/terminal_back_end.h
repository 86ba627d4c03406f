// The console on a real terminal: the screen model painted into the top-left
// 80x25 of the terminal, keys decoded from the terminal's sequences. The only
// module that knows the terminal library (ncursesw).
//
// Painting sends only what changed since the last paint, and a scroll of the
// model scrolls the terminal, so a long report costs about one line of output
// per new line. Every byte is shown as its code page 437 glyph (a '?' for
// glyphs the locale's character set lacks), never sent raw.
//
// Keys: printable characters (decoded by KeyDecoder from UTF-8 whatever the
// locale, or from the locale's single-byte set: a character outside ASCII
// becomes its code page 437 byte, or beeps when the set has none; any
// escape sequence the library does not know is taken whole), Enter, Backspace, Del,
// the arrows, Home, End, Ctrl-End, Esc, Ins, Tab, F1 to F10 and the control
// letters; Ctrl-PgDn types code 1; Ctrl-J and every other special key is a
// key that only beeps. F12 is the console's Caps Lock key: while Caps Lock is
// on, the letters a to z arrive as A to Z, whatever case the terminal sends
// (it cannot tell Shift from its own Caps Lock).
//
// History: the rows that scroll off the top of the screen are kept, and at
// any wait for a key PgUp and PgDn (with Shift or without) page back through
// them and forward again, with a marker on row 25; the first other key
// shows the live screen again and is then handled as usual. The console
// never sees these two keys (its line editor would only beep at them).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string_view>

#include "services/key_decoder.h"
#include "services/keys.h"
#include "services/screen.h"
#include "services/screen_history.h"

namespace brambledge {

class TerminalBackEnd : public ConsoleBackEnd {
 public:
  // Takes over the terminal on standard input and output: raw mode, no echo,
  // the keypad decoded, the screen cleared. Takes the character type of the
  // user's locale (only that part, so number texts never depend on it).
  // Throws std::runtime_error, with a one-line message for the user, when
  // the terminal type is unknown to the terminal library or the terminal
  // cannot place its cursor (TERM=dumb); the terminal is then left as it was.
  TerminalBackEnd();
  // Restores the terminal (as restore()).
  ~TerminalBackEnd() override;

  TerminalBackEnd(const TerminalBackEnd&) = delete;
  TerminalBackEnd& operator=(const TerminalBackEnd&) = delete;

  // Paints the screen model, puts the cursor where the model has it (larger
  // while the line editor is in insert mode, where the terminal can), and
  // waits for a key. A break request (a stop signal) returns a Break key
  // within a tenth of a second; a terminal that has gone away (hung up)
  // gives End of input, which stops the program. A terminal smaller than
  // 80x25 shows a message instead of the screen and ignores keys other than
  // Ctrl-C until it is made large enough; then the screen is painted again.
  Key waitForKey(const Console& console) override;

  // Rings the terminal bell.
  void beep() override;

  // Restores the terminal and writes the screen's rows on it, from row 1 to
  // the last one that holds anything or lies above the cursor, so that the
  // program's last screen stays above the shell's next prompt. (A terminal
  // without an alternate screen still shows it, and gets nothing more.) Each byte is
  // shown as its glyph; trailing blanks are dropped. Write failures are
  // ignored: there is nowhere left to report them. Allocates nothing.
  void leave(const Screen& screen);

  // Where the rows that scroll off the screen go: the screen's scroll
  // observer, so that PgUp can show them.
  ScrollObserver& history() { return history_; }

 private:
  // Gives the terminal back as it was before the constructor. Safe to call
  // more than once; after it the back end must not wait for keys.
  void restore();
  bool terminalLargeEnough() const;
  void showTooSmallMessage();
  void paint(const Console& console);
  void paint(const Screen& screen, bool largeCursor);
  void followScroll(std::uint64_t scrollCount);
  void paintRow(int row, std::string_view cells, bool marker);
  void forgetShownScreen();
  // -1 for PgUp, 1 for PgDn (with Shift or without), 0 for any other key
  // the terminal library names.
  int pageDirection(int key) const;
  void pageHistory(const Console& console, int direction);
  void bindModifiedKeys();
  Key namedKey(int code) const;
  bool readKeys();

  // What the terminal shows of the model, as code page 437 bytes.
  std::array<std::array<std::uint8_t, kScreenColumns>, kScreenRows> shown_{};
  std::uint64_t shownScrollCount_ = 0;
  bool repaintAll_ = true;  // the terminal was cleared: nothing of the model is shown
  short colourPair_ = 0;    // light grey on black, or 0: the terminal's own colours
  bool restored_ = false;
  void* terminal_ = nullptr;  // the terminal library's SCREEN
  int ctrlEndCode_ = 0;       // key codes the library gives these keys; 0 when none
  int ctrlPageDownCode_ = 0;
  int shiftPageUpCode_ = 0;
  int shiftPageDownCode_ = 0;
  ScreenHistory history_;
  HistoryView view_;
  KeyDecoder decoder_;
  std::deque<int> namedKeys_;     // keys the terminal library named, not yet handed on
  bool markerShown_ = false;      // row 25 shows the history marker
  bool alternateScreen_ = false;  // leaving the program shows the screen from before it
};

}  // namespace brambledge
