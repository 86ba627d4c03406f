#include "services/terminal_back_end.h"

#include <curses.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <stdexcept>
#include <string>

#include "services/console.h"
#include "services/cp437.h"
#include "services/screen_history.h"

namespace brambledge {

namespace {

constexpr int kKeyPollMilliseconds = 100;
constexpr int kEscapeDelayMilliseconds = 25;

constexpr std::string_view kTooSmallMessage =
    "BRAMBLEDGE NEEDS A TERMINAL OF AT LEAST 80 COLUMNS AND 25 ROWS";

// Key codes of our own for sequences the terminal description lacks.
constexpr int kOwnCtrlEnd = KEY_MAX + 1;
constexpr int kOwnCtrlPageDown = KEY_MAX + 2;
constexpr int kOwnModifiedKey = KEY_MAX + 3;
constexpr int kOwnShiftPageUp = KEY_MAX + 4;
constexpr int kOwnShiftPageDown = KEY_MAX + 5;

// The key that switches the console's Caps Lock.
constexpr int kCapsLockKey = KEY_F(12);

// The glyph a byte is shown as: its code page 437 glyph, or '?' when the
// locale's character set lacks it or it would not take one column. (wcwidth
// answers for the locale: in ISO-8859-1 it knows é and £ but no line
// drawing, in the C locale nothing beyond ASCII.)
wchar_t shownGlyph(std::uint8_t byte) {
  const char32_t glyph = cp437ToUnicode(byte);
  if (glyph < 0x80) return static_cast<wchar_t>(glyph);
  if (::wcwidth(static_cast<wchar_t>(glyph)) != 1) return L'?';
  return static_cast<wchar_t>(glyph);
}

std::uint8_t upperCase(std::uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<std::uint8_t>(byte - 'a' + 'A');
  return byte;
}

// What the bytes 128 to 255 stand for in the locale's character set, when
// it is a single-byte set; in UTF-8 or ASCII none of them stands alone.
KeyDecoder::UpperHalf localeUpperHalf() {
  KeyDecoder::UpperHalf half{};
  for (std::size_t i = 0; i < half.size(); ++i) {
    const wint_t character = ::btowc(static_cast<int>(0x80 + i));
    if (character != WEOF) half[i] = static_cast<char32_t>(character);
  }
  return half;
}

// NO_COLOR set to anything but an empty text: the user wants the terminal's
// own colours.
bool coloursDeclined() {
  const char* noColor = std::getenv("NO_COLOR");
  return noColor != nullptr && *noColor != '\0';
}

// The terminal description's string capability; nullptr when it has none.
const char* describedString(const char* capabilityName) {
  char* sequence = ::tigetstr(capabilityName);
  return sequence == reinterpret_cast<char*>(-1) ? nullptr : sequence;
}

// True when the terminal description has the string capability.
bool described(const char* capabilityName) { return describedString(capabilityName) != nullptr; }

// Why a terminal cannot show the screen, or nothing when it can. Looks the
// terminal up without touching it, so a refusal leaves it as it was.
std::optional<std::string> unusableTerminal() {
  const char* type = std::getenv("TERM");
  const std::string named = std::string("TERM=") + (type != nullptr ? type : "");
  int status = 0;
  if (::setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    return "brambledge: the terminal type (" + named +
           ") is unknown here; set TERM to the terminal's own type, such as xterm-256color";
  }
  const bool placesCursor = described("cup");
  ::del_curterm(cur_term);
  if (!placesCursor) {
    return "brambledge: this terminal (" + named +
           ") cannot place the cursor, so it cannot show the 80x25 screen";
  }
  return std::nullopt;
}

// The key code the terminal library returns for a key named in the terminal
// description (an extended name such as "kEND5"); 0 when it has none.
int describedKeyCode(const char* capabilityName) {
  const char* sequence = describedString(capabilityName);
  if (sequence == nullptr) return 0;
  const int code = ::key_defined(sequence);
  return code > 0 ? code : 0;
}

// Binds a key's escape sequence (a control sequence whose second parameter
// is the modifier: "\033[1;5F" is Ctrl and End) to `code` unless the library
// already knows it. Returns the code the sequence now stands for.
int bindSequence(const std::string& sequence, int code) {
  const int known = ::key_defined(sequence.c_str());
  if (known > 0) return known;
  if (known == 0) ::define_key(sequence.c_str(), code);
  return code;
}

// True when the terminal has gone away (hung up without a signal, as when
// the program is not in the terminal's session): every read then fails at
// once, and waiting for a key would spin for ever.
bool terminalGone() {
  struct pollfd input = {STDIN_FILENO, POLLIN, 0};
  return ::poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

TerminalBackEnd::TerminalBackEnd() {
  // Only the character type: number texts must not follow the locale.
  std::setlocale(LC_CTYPE, "");
  decoder_ = KeyDecoder(localeUpperHalf());

  if (const std::optional<std::string> reason = unusableTerminal()) {
    throw std::runtime_error(*reason);
  }
  SCREEN* screen = ::newterm(nullptr, stdout, stdin);
  if (screen == nullptr) throw std::runtime_error("brambledge: the terminal cannot be set up");
  terminal_ = screen;
  alternateScreen_ = described("rmcup");
  ::raw();
  ::noecho();
  ::nonl();
  ::keypad(stdscr, TRUE);
  ::wtimeout(stdscr, kKeyPollMilliseconds);
  ::set_escdelay(kEscapeDelayMilliseconds);
  ::idlok(stdscr, TRUE);
  ::scrollok(stdscr, FALSE);
  if (::has_colors() && !coloursDeclined()) {
    ::start_color();
    ::init_pair(1, COLOR_WHITE, COLOR_BLACK);
    colourPair_ = 1;
    ::wbkgd(stdscr, ' ' | COLOR_PAIR(colourPair_));
  }
  bindModifiedKeys();
  forgetShownScreen();
}

TerminalBackEnd::~TerminalBackEnd() {
  restore();
  if (terminal_ != nullptr) ::delscreen(static_cast<SCREEN*>(terminal_));
}

void TerminalBackEnd::bindModifiedKeys() {
  ctrlEndCode_ = describedKeyCode("kEND5");
  if (ctrlEndCode_ == 0) ctrlEndCode_ = kOwnCtrlEnd;
  ctrlEndCode_ = bindSequence("\033[1;5F", ctrlEndCode_);
  ctrlPageDownCode_ = describedKeyCode("kNXT5");
  if (ctrlPageDownCode_ == 0) ctrlPageDownCode_ = kOwnCtrlPageDown;
  ctrlPageDownCode_ = bindSequence("\033[6;5~", ctrlPageDownCode_);
  shiftPageUpCode_ = bindSequence("\033[5;2~", kOwnShiftPageUp);
  shiftPageDownCode_ = bindSequence("\033[6;2~", kOwnShiftPageDown);
  // Other arrow and editing keys with Shift, Alt or Ctrl, so that a terminal
  // description without them does not turn them into an Esc and letters.
  for (char modifier = '2'; modifier <= '8'; ++modifier) {
    for (char final : std::string_view("ABCDHF")) {
      bindSequence(std::string("\033[1;") + modifier + final, kOwnModifiedKey);
    }
    for (char number : std::string_view("2356")) {
      bindSequence(std::string("\033[") + number + ';' + modifier + '~', kOwnModifiedKey);
    }
  }
}

bool TerminalBackEnd::terminalLargeEnough() const {
  return LINES >= kScreenRows && COLS >= kScreenColumns;
}

void TerminalBackEnd::forgetShownScreen() {
  ::wclear(stdscr);
  for (auto& row : shown_) row.fill(' ');
  repaintAll_ = true;
  markerShown_ = false;
  view_.returnToLive();
}

int TerminalBackEnd::pageDirection(int key) const {
  if (key == KEY_PPAGE || key == KEY_SPREVIOUS || key == shiftPageUpCode_) return -1;
  if (key == KEY_NPAGE || key == KEY_SNEXT || key == shiftPageDownCode_) return 1;
  return 0;
}

void TerminalBackEnd::pageHistory(const Console& console, int direction) {
  const bool moved = direction < 0 ? view_.pageBack(history_) : view_.pageForward();
  if (!moved) {
    beep();
    return;
  }
  if (view_.live()) {
    paint(console);
    return;
  }
  for (int row = 1; row <= kScrollingRows; ++row) {
    paintRow(row, view_.row(history_, console.screen(), row), false);
  }
  paintRow(kScreenRows, view_.marker(history_), true);
  ::curs_set(0);
  ::wrefresh(stdscr);
}

void TerminalBackEnd::showTooSmallMessage() {
  forgetShownScreen();
  mvwaddnstr(stdscr, 0, 0, kTooSmallMessage.data(), static_cast<int>(kTooSmallMessage.size()));
  ::curs_set(0);
  ::wrefresh(stdscr);
}

void TerminalBackEnd::followScroll(std::uint64_t scrollCount) {
  const std::uint64_t scrolled = scrollCount - shownScrollCount_;
  shownScrollCount_ = scrollCount;
  // A scroll of the whole area or more leaves nothing worth moving.
  if (scrolled == 0 || scrolled >= static_cast<std::uint64_t>(kScrollingRows)) return;
  const int rows = static_cast<int>(scrolled);
  ::wsetscrreg(stdscr, 0, kScrollingRows - 1);
  ::scrollok(stdscr, TRUE);
  ::wscrl(stdscr, rows);
  ::scrollok(stdscr, FALSE);
  for (int row = 0; row < kScrollingRows; ++row) {
    if (row + rows < kScrollingRows) {
      shown_[row] = shown_[row + rows];
    } else {
      shown_[row].fill(' ');
    }
  }
}

void TerminalBackEnd::paintRow(int row, std::string_view cells, bool marker) {
  auto& shownRow = shown_[row - 1];
  // The marker's cells differ from the screen's in their attribute alone.
  const bool repaint = marker || (row == kScreenRows && markerShown_);
  if (row == kScreenRows) markerShown_ = marker;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const auto byte = static_cast<std::uint8_t>(cells[column - 1]);
    if (!repaint && shownRow[column - 1] == byte) continue;
    const wchar_t glyph[2] = {shownGlyph(byte), L'\0'};
    cchar_t cell;
    ::setcchar(&cell, glyph, marker ? A_REVERSE : A_NORMAL, colourPair_, nullptr);
    // Unlike adding a character, this never moves the cursor, wraps or
    // scrolls, even in the bottom-right cell.
    mvwadd_wchnstr(stdscr, row - 1, column - 1, &cell, 1);
    shownRow[column - 1] = byte;
  }
}

void TerminalBackEnd::paint(const Console& console) {
  const LineEditor* editor = console.lineEditor();
  paint(console.screen(), editor != nullptr && editor->insertMode());
}

void TerminalBackEnd::paint(const Screen& screen, bool largeCursor) {
  if (repaintAll_) {
    shownScrollCount_ = screen.scrollCount();
    repaintAll_ = false;
  }
  followScroll(screen.scrollCount());
  for (int row = 1; row <= kScreenRows; ++row) paintRow(row, screen.rowText(row), false);
  ::curs_set(largeCursor ? 2 : 1);
  ::wmove(stdscr, screen.row() - 1, screen.column() - 1);
  ::wrefresh(stdscr);
}

Key TerminalBackEnd::namedKey(int code) const {
  switch (code) {
    case KEY_ENTER:
      return Key::of(KeyCode::kEnter);
    case KEY_BACKSPACE:
      return Key::of(KeyCode::kBackspace);
    case KEY_DC:
      return Key::of(KeyCode::kDelete);
    case KEY_LEFT:
      return Key::of(KeyCode::kLeft);
    case KEY_RIGHT:
      return Key::of(KeyCode::kRight);
    case KEY_END:
      return Key::of(KeyCode::kEnd);
    case KEY_IC:
      return Key::of(KeyCode::kInsert);
    case kCapsLockKey:
      return Key::of(KeyCode::kCapsLock);
    default:
      if (code == ctrlEndCode_) return Key::of(KeyCode::kEraseToEnd);
      if (code == ctrlPageDownCode_) return Key::characterKey(1);
      return Key::of(KeyCode::kOtherSpecial);
  }
}

// Reads what the terminal sent next: a byte goes through the decoder, a key
// the terminal library names is kept here. Returns whether a key is ready:
// false on a time-out, a signal, or a byte that leaves a key unfinished.
bool TerminalBackEnd::readKeys() {
  const bool midKey = decoder_.midKey();
  ::wtimeout(stdscr, midKey ? kEscapeDelayMilliseconds : kKeyPollMilliseconds);
  const int code = ::wgetch(stdscr);
  if (code == ERR) {
    if (midKey) decoder_.pause();
    return decoder_.hasKey();
  }
  if (code < KEY_MIN) {
    decoder_.takeByte(static_cast<std::uint8_t>(code));
    return decoder_.hasKey();
  }
  if (midKey) {
    // A named key ends what the decoder had unfinished, and comes after it.
    decoder_.pause();
    ::ungetch(code);
    return decoder_.hasKey();
  }
  namedKeys_.push_back(code);
  return true;
}

Key TerminalBackEnd::waitForKey(const Console& console) {
  bool showScreen = true;
  for (;;) {
    if (showScreen) {
      if (terminalLargeEnough()) {
        paint(console);
      } else {
        showTooSmallMessage();
      }
      showScreen = false;
    }
    if (breakRequested()) return Key::of(KeyCode::kBreak);
    if (!decoder_.hasKey() && namedKeys_.empty() && !readKeys()) {
      if (terminalGone()) return Key::of(KeyCode::kEndOfInput);
      continue;  // a time-out or a signal: look at the break request again
    }
    Key key;
    if (decoder_.hasKey()) {
      key = decoder_.nextKey();
      if (key.code == KeyCode::kCharacter && console.capsLock()) {
        key.character = upperCase(key.character);
      }
    } else {
      const int code = namedKeys_.front();
      namedKeys_.pop_front();
      if (code == KEY_RESIZE) {
        forgetShownScreen();
        showScreen = true;
        continue;
      }
      if (const int direction = pageDirection(code)) {
        if (terminalLargeEnough()) pageHistory(console, direction);
        continue;
      }
      key = namedKey(code);
    }
    // Nothing is typed blind into a screen that cannot be seen.
    if (!terminalLargeEnough() && key.code != KeyCode::kBreak) continue;
    if (!view_.live()) {
      view_.returnToLive();
      paint(console);
    }
    return key;
  }
}

void TerminalBackEnd::beep() { ::beep(); }

void TerminalBackEnd::restore() {
  if (terminal_ == nullptr || restored_) return;
  ::endwin();
  restored_ = true;
}

void TerminalBackEnd::leave(const Screen& screen) {
  // Without an alternate screen the terminal keeps what was painted: paint
  // once more, so that what the way out wrote stands on it, and restore.
  if (!alternateScreen_) {
    if (!restored_ && terminalLargeEnough()) paint(screen, false);
    restore();
    return;
  }
  restore();
  int lastRow = screen.column() > 1 ? screen.row() : screen.row() - 1;
  for (int row = lastRow + 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (screen.cell(row, column) != ' ') lastRow = row;
    }
  }
  std::fflush(stdout);
  // A row at a time from a buffer of its own: no allocation on the way out,
  // which may be the way out of too little memory.
  char line[kScreenColumns * 3 + 1];
  for (int row = 1; row <= lastRow; ++row) {
    std::size_t length = 0;
    std::size_t kept = 0;  // the length without trailing blanks
    for (int column = 1; column <= kScreenColumns; ++column) {
      const std::uint8_t byte = screen.cell(row, column);
      const wchar_t glyph = shownGlyph(byte);
      if (glyph < 0x80) {
        line[length++] = static_cast<char>(glyph);
      } else {
        // In the locale's own encoding, as the library sent it to the screen.
        char encoded[MB_LEN_MAX];
        std::mbstate_t state{};
        const std::size_t size = std::wcrtomb(encoded, glyph, &state);
        if (size == static_cast<std::size_t>(-1) || size > 3) {
          line[length++] = '?';
        } else {
          std::memcpy(line + length, encoded, size);
          length += size;
        }
      }
      if (glyph != L' ') kept = length;
    }
    line[kept] = '\n';
    writeAll(STDOUT_FILENO, std::string_view(line, kept + 1));
  }
}

}  // namespace brambledge
