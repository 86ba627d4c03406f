#include "services/terminal_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace brambledge {
namespace {

// The library the headers describe, by the name its package installs.
static_assert(NCURSES_VERSION_MAJOR == 6, "the file name below is that of ABI 6");
constexpr const char* kLibraryFile = "libncursesw.so.6";

std::runtime_error loadFailure(const std::string& what) {
  return std::runtime_error("brambledge: the terminal library cannot be loaded: " + what);
}

class Loader {
 public:
  explicit Loader(void* handle) : handle_(handle) {}

  // Sets `entry` to the library's name of that type.
  template <typename Entry>
  void find(Entry& entry, const char* name) const {
    void* const address = ::dlsym(handle_, name);
    if (address == nullptr) throw loadFailure(std::string(name) + " is missing");
    entry = reinterpret_cast<Entry>(address);
  }

 private:
  void* handle_;
};

TerminalLibrary load() {
  // The library stays loaded for the rest of the run.
  void* const handle = ::dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw loadFailure(::dlerror());
  const Loader loader(handle);
  TerminalLibrary library{};
#define BRAMBLEDGE_FIND(name) loader.find(library.name, #name)
  BRAMBLEDGE_FIND(setupterm);
  BRAMBLEDGE_FIND(tigetstr);
  BRAMBLEDGE_FIND(del_curterm);
  BRAMBLEDGE_FIND(key_defined);
  BRAMBLEDGE_FIND(define_key);
  BRAMBLEDGE_FIND(newterm);
  BRAMBLEDGE_FIND(delscreen);
  BRAMBLEDGE_FIND(endwin);
  BRAMBLEDGE_FIND(raw);
  BRAMBLEDGE_FIND(noecho);
  BRAMBLEDGE_FIND(nonl);
  BRAMBLEDGE_FIND(keypad);
  BRAMBLEDGE_FIND(wtimeout);
  BRAMBLEDGE_FIND(set_escdelay);
  BRAMBLEDGE_FIND(idlok);
  BRAMBLEDGE_FIND(scrollok);
  BRAMBLEDGE_FIND(has_colors);
  BRAMBLEDGE_FIND(start_color);
  BRAMBLEDGE_FIND(init_pair);
  BRAMBLEDGE_FIND(wbkgd);
  BRAMBLEDGE_FIND(wclear);
  BRAMBLEDGE_FIND(curs_set);
  BRAMBLEDGE_FIND(wrefresh);
  BRAMBLEDGE_FIND(wsetscrreg);
  BRAMBLEDGE_FIND(wscrl);
  BRAMBLEDGE_FIND(setcchar);
  BRAMBLEDGE_FIND(wmove);
  BRAMBLEDGE_FIND(waddnstr);
  BRAMBLEDGE_FIND(wadd_wchnstr);
  BRAMBLEDGE_FIND(wget_wch);
  BRAMBLEDGE_FIND(beep);
#undef BRAMBLEDGE_FIND
  loader.find(library.stdscrVariable, "stdscr");
  loader.find(library.linesVariable, "LINES");
  loader.find(library.colsVariable, "COLS");
  loader.find(library.curTermVariable, "cur_term");
  return library;
}

}  // namespace

const TerminalLibrary& terminalLibrary() {
  // A failed load throws out of the initialisation, which the next call
  // then tries again.
  static const TerminalLibrary library = load();
  return library;
}

}  // namespace brambledge
