// Brambledge: a general-ledger program for a small business.
//
// Picks the console's back end (a real terminal when standard input and
// output are terminals, else the piped form), runs the program and gives the
// terminal back on every way out.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "services/console.h"
#include "services/piped_back_end.h"
#include "services/record_file.h"
#include "services/spool_printer_port.h"
#include "services/stop_signals.h"
#include "services/terminal_back_end.h"
#include "menu/ledger_cycle.h"

namespace {

int runOnTerminal(brambledge::PrinterPort& printer) {
  std::unique_ptr<brambledge::TerminalBackEnd> terminal;
  try {
    terminal = std::make_unique<brambledge::TerminalBackEnd>();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "brambledge: %s\n", error.what());
    return 1;
  }
  brambledge::Console console(*terminal, printer);
  brambledge::RecordFiles files;
  brambledge::ProgramOutcome outcome = brambledge::runProgram(console, files);
  terminal->restore();
  terminal->showLastWords(outcome.lastWords);
  return outcome.exitStatus;
}

int runOnPipe(brambledge::PrinterPort& printer) {
  brambledge::PipedBackEnd piped(STDIN_FILENO, STDOUT_FILENO);
  brambledge::Console console(piped, printer);
  console.screen().setObserver(&piped);
  brambledge::RecordFiles files;
  brambledge::ProgramOutcome outcome = brambledge::runProgram(console, files);
  piped.flush();
  return outcome.exitStatus;
}

}  // namespace

int main() {
  brambledge::installStopSignals();
  brambledge::SpoolPrinterPort printer;
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) return runOnTerminal(printer);
  return runOnPipe(printer);
}
