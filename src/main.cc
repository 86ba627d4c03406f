// Brambledge: a general-ledger program for a small business.
//
// Answers --help and --version, picks the console's back end (a real
// terminal when standard input and output are terminals, else the piped
// form), runs the program and gives the terminal back on every way out,
// leaving the program's last screen on it.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "menu/ledger_cycle.h"
#include "services/command_line.h"
#include "services/console.h"
#include "services/piped_back_end.h"
#include "services/record_file.h"
#include "services/spool_printer_port.h"
#include "services/standard_descriptors.h"
#include "services/stop_signals.h"
#include "services/terminal_back_end.h"
#include "services/unexpected_error.h"

namespace {

// Runs the program on the console, gives the back end back with `leave`,
// then reports an exception that reached the top, if one did.
template <typename Leave>
int runGuardedProgram(brambledge::Console& console, Leave leave) {
  brambledge::RecordFiles files;
  std::exception_ptr unexpected;
  const int status = brambledge::runGuarded(
      files, [&] { return brambledge::runProgram(console, files).exitStatus; }, unexpected);
  leave();
  if (unexpected) brambledge::reportUnexpectedError(unexpected);
  return status;
}

int runOnTerminal(brambledge::PrinterPort& printer) {
  std::unique_ptr<brambledge::TerminalBackEnd> terminal;
  try {
    terminal = std::make_unique<brambledge::TerminalBackEnd>();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  brambledge::Console console(*terminal, printer);
  console.screen().setScrollObserver(&terminal->history());
  return runGuardedProgram(console, [&] { terminal->leave(console.screen()); });
}

int runOnPipe(brambledge::PrinterPort& printer) {
  brambledge::PipedBackEnd piped(STDIN_FILENO, STDOUT_FILENO);
  brambledge::Console console(piped, printer);
  console.screen().setObserver(&piped);
  return runGuardedProgram(console, [&] { piped.flush(); });
}

}  // namespace

int main(int argc, char** argv) {
  brambledge::openClosedStandardDescriptors();
  if (const auto status = brambledge::answerCommandLine(argc, argv)) return *status;
  brambledge::installStopSignals();
  // The runs guard themselves; this catches what their setting up throws.
  try {
    brambledge::SpoolPrinterPort printer;
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) return runOnTerminal(printer);
    return runOnPipe(printer);
  } catch (...) {
    brambledge::reportUnexpectedError(std::current_exception());
    return brambledge::kUnexpectedErrorStatus;
  }
}
