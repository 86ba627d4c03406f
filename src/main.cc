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
  brambledge::RecordFiles files;
  std::exception_ptr unexpected;
  const int status = brambledge::runGuarded(
      files, [&] { return brambledge::runProgram(console, files).exitStatus; }, unexpected);
  terminal->leave(console.screen());
  if (unexpected) brambledge::reportUnexpectedError(unexpected);
  return status;
}

int runOnPipe(brambledge::PrinterPort& printer) {
  brambledge::PipedBackEnd piped(STDIN_FILENO, STDOUT_FILENO);
  brambledge::Console console(piped, printer);
  console.screen().setObserver(&piped);
  brambledge::RecordFiles files;
  std::exception_ptr unexpected;
  const int status = brambledge::runGuarded(
      files, [&] { return brambledge::runProgram(console, files).exitStatus; }, unexpected);
  piped.flush();
  if (unexpected) brambledge::reportUnexpectedError(unexpected);
  return status;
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
