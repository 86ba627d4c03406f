// The console on a real terminal: the screen model painted into the top-left
// 80x25 of the terminal, keys decoded from the terminal's sequences. The only
// module that knows the terminal library (ncursesw).
//
// Painting sends only what changed since the last paint, and a scroll of the
// model scrolls the terminal, so a long report costs about one line of output
// per new line. Every byte is shown as its code page 437 glyph (a '?' for
// glyphs the terminal's character set lacks), never sent raw.
//
// Keys: printable characters (a typed character outside ASCII becomes its
// code page 437 byte, or beeps when the set has none), Enter, Backspace, Del,
// the arrows, Home, End, Ctrl-End, Esc, Ins, Tab, PgUp, PgDn, F1 to F10 and
// the control letters; Ctrl-PgDn types code 1; Ctrl-J and every other special
// key is a key that only beeps. While the console's Caps Lock is on, the
// letters a to z and A to Z arrive with their case swapped.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "services/keys.h"
#include "services/screen.h"

namespace brambledge {

class TerminalBackEnd : public ConsoleBackEnd {
 public:
  // Takes over the terminal on standard input and output: raw mode, no echo,
  // the keypad decoded, the screen cleared. Takes the character type of the
  // user's locale (only that part, so number texts never depend on it).
  // Throws std::runtime_error when the terminal type is unknown to the
  // terminal library; the terminal is then left as it was.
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

  // Gives the terminal back as it was before the constructor. Safe to call
  // more than once; after it the back end must not wait for keys.
  void restore();

  // Writes the program's last screen lines to the restored terminal so that
  // they stay visible after the program ends: `text` is code page 437 bytes
  // with '\n' between lines; trailing blanks of each line and blank lines at
  // the end are dropped, and each byte is shown as its glyph. Restores the terminal first when that
  // has not been done. Write failures are ignored: there is nowhere left to
  // report them.
  void showLastWords(std::string_view text);

 private:
  bool terminalLargeEnough() const;
  void showTooSmallMessage();
  void paint(const Console& console);
  void followScroll(std::uint64_t scrollCount);
  void paintRow(const Screen& screen, int row);
  void forgetShownScreen();
  void bindModifiedKeys();
  Key decodeKey(int status, unsigned int code, const Console& console) const;

  // What the terminal shows of the model, as code page 437 bytes.
  std::array<std::array<std::uint8_t, kScreenColumns>, kScreenRows> shown_{};
  std::uint64_t shownScrollCount_ = 0;
  bool repaintAll_ = true;  // the terminal was cleared: nothing of the model is shown
  bool utf8Terminal_ = false;
  short colourPair_ = 0;  // light grey on black, or the terminal's own colours
  bool restored_ = false;
  void* terminal_ = nullptr;  // the terminal library's SCREEN
  int ctrlEndCode_ = 0;       // key codes the library gives these keys; 0 when none
  int ctrlPageDownCode_ = 0;
};

}  // namespace brambledge
