// Brambledge: a general-ledger program for a small business.
//
// Answers --help and --version, picks the console's back end (a real
// terminal when standard input and output are terminals, else the piped
// form), runs the program and gives the terminal back on every way out,
// leaving the program's last screen on it. A stop's reason also goes to
// standard error, below the last screen.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
#include "shell/ledger_identity.h"

namespace {

// Runs the program on the console, gives the back end back with `leave`,
// then reports an exception that reached the top, if one did.
template <typename Leave>
brambledge::ProgramOutcome runGuardedProgram(brambledge::Console& console, Leave leave) {
  brambledge::RecordFiles files(brambledge::systemFileSeam());
  std::exception_ptr unexpected;
  brambledge::ProgramOutcome outcome;
  outcome.exitStatus = brambledge::runGuarded(
      files,
      [&] {
        outcome = brambledge::runProgram(console, files);
        return outcome.exitStatus;
      },
      unexpected);
  leave();
  if (unexpected) brambledge::reportUnexpectedError(unexpected);
  return outcome;
}

// A fatal stop's or a refusal's message as one line on standard error,
// with the file and the system's reason where the system refused a file:
// what a script needs to know why the run stopped without reading the
// screen, and what the user needs to mend a folder or a file. Written once
// the terminal is restored, so that it stays below the last screen. Where
// the screen is the terminal, which shows the message already, only a line
// with a reason is written.
void reportStop(const brambledge::ProgramOutcome& outcome) {
  if (outcome.reportLine.empty()) return;
  if (::isatty(STDOUT_FILENO) && !outcome.stopHadCause) return;
  std::fprintf(stderr, "brambledge: %s\n", outcome.reportLine.c_str());
}

int runOnTerminal(brambledge::PrinterPort& printer) {
  std::unique_ptr<brambledge::TerminalBackEnd> terminal;
  try {
    terminal = std::make_unique<brambledge::TerminalBackEnd>();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return brambledge::kFatalStopStatus;
  }
  brambledge::Console console(*terminal, printer);
  console.screen().setScrollObserver(&terminal->history());
  const brambledge::ProgramOutcome outcome =
      runGuardedProgram(console, [&] { terminal->leave(console.screen()); });
  reportStop(outcome);
  return outcome.exitStatus;
}

int runOnPipe(brambledge::PrinterPort& printer) {
  brambledge::PipedBackEnd piped(STDIN_FILENO, STDOUT_FILENO);
  brambledge::Console console(piped, printer);
  console.screen().setObserver(&piped);
  const brambledge::ProgramOutcome outcome = runGuardedProgram(console, [&] { piped.flush(); });
  reportStop(outcome);
  return outcome.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
  brambledge::openClosedStandardDescriptors();
  if (const auto status = brambledge::answerCommandLine(argc, argv)) return *status;
  if (!brambledge::installStopSignals()) {
    std::fprintf(stderr, "brambledge: the stop signals cannot be set up (%s); not started\n",
                 std::strerror(errno));
    return brambledge::kUnexpectedErrorStatus;
  }
  // The runs guard themselves; this catches what their setting up throws.
  try {
    // A spool that leads to a file of the books (a link made to one, or
    // made after the ledger was opened) is never printed to.
    brambledge::SpoolPrinterPort printer(
        brambledge::kDefaultSpoolPath, brambledge::systemFileSeam(),
        [](const brambledge::DiskIdentity& spool) {
          return brambledge::spoolIsALedgerFile(brambledge::kDefaultSpoolPath, spool,
                                                brambledge::systemFileSeam());
        });
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) return runOnTerminal(printer);
    return runOnPipe(printer);
  } catch (...) {
    brambledge::reportUnexpectedError(std::current_exception());
    return brambledge::kUnexpectedErrorStatus;
  }
}
