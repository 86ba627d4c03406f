// The terminal library (ncursesw), loaded when the program first takes over
// a real terminal. A run on a pipe never uses it, so it is not among the
// libraries the program is linked with: such a run neither maps it nor
// resolves its names, which is a good part of the program's start-up.
//
// Only the terminal back end calls through this table; it holds the
// library's functions and variables by their own names and types.
#pragma once

#include <curses.h>
#include <term.h>

namespace brambledge {

struct TerminalLibrary {
  decltype(&::setupterm) setupterm;
  decltype(&::tigetstr) tigetstr;
  decltype(&::del_curterm) del_curterm;
  decltype(&::key_defined) key_defined;
  decltype(&::define_key) define_key;
  decltype(&::newterm) newterm;
  decltype(&::delscreen) delscreen;
  decltype(&::endwin) endwin;
  decltype(&::raw) raw;
  decltype(&::noecho) noecho;
  decltype(&::nonl) nonl;
  decltype(&::keypad) keypad;
  decltype(&::wtimeout) wtimeout;
  decltype(&::set_escdelay) set_escdelay;
  decltype(&::idlok) idlok;
  decltype(&::scrollok) scrollok;
  decltype(&::has_colors) has_colors;
  decltype(&::start_color) start_color;
  decltype(&::init_pair) init_pair;
  decltype(&::wbkgd) wbkgd;
  decltype(&::wclear) wclear;
  decltype(&::curs_set) curs_set;
  decltype(&::wrefresh) wrefresh;
  decltype(&::wsetscrreg) wsetscrreg;
  decltype(&::wscrl) wscrl;
  decltype(&::setcchar) setcchar;
  decltype(&::wmove) wmove;
  decltype(&::waddnstr) waddnstr;
  decltype(&::wadd_wchnstr) wadd_wchnstr;
  decltype(&::wget_wch) wget_wch;
  decltype(&::beep) beep;

  // The library's variables of the same names.
  WINDOW** stdscrVariable;
  int* linesVariable;
  int* colsVariable;
  TERMINAL** curTermVariable;

  WINDOW* standardScreen() const { return *stdscrVariable; }
  int screenLines() const { return *linesVariable; }
  int screenColumns() const { return *colsVariable; }
  TERMINAL* currentTerminal() const { return *curTermVariable; }
};

// Loads the library at the first call and returns its table; later calls
// return the same table. Throws std::runtime_error, with a one-line message
// for the user, when the library or one of its names cannot be found; a
// later call tries again.
const TerminalLibrary& terminalLibrary();

}  // namespace brambledge
