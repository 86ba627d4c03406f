// The place in the program that called a service. Services that can stop the
// program take a CallSite as their last argument, defaulted, so the caller's
// file and line are captured without the caller writing anything; the fatal
// error stop prints it as its location.
#pragma once

namespace brambledge {

struct CallSite {
  // The defaults are evaluated where a function taking `CallSite where = {}`
  // is called, which is what makes the location the caller's.
  constexpr CallSite(const char* fileName = __builtin_FILE(),
                     unsigned lineNumber = __builtin_LINE())
      : file(fileName), line(lineNumber) {}

  const char* file;
  unsigned line;
};

}  // namespace brambledge
