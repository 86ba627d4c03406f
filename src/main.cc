// Brambledge: a general-ledger program for a small business.
//
// Answers --help and --version, picks the console's back end (a real
// terminal when standard input and output are terminals, else the piped
// form), runs the program and gives the terminal back on every way out,
// leaving the program's last screen on it. A script reading the screen from
// a pipe also gets the reason for a stop on standard error.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>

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
  brambledge::RecordFiles files;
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

// A fatal stop's or a refusal's message, the first line of its last words,
// as one line on standard error: what a script needs to know why the run
// stopped without reading the screen's text.
void reportStop(const brambledge::ProgramOutcome& outcome) {
  if (outcome.exitStatus != brambledge::kFatalStopStatus &&
      outcome.exitStatus != brambledge::kLedgerRefusedStatus) {
    return;
  }
  const std::string_view words = outcome.lastWords;
  const std::string_view message = words.substr(0, words.find('\n'));
  std::fprintf(stderr, "brambledge: %.*s\n", static_cast<int>(message.size()), message.data());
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
  return runGuardedProgram(console, [&] { terminal->leave(console.screen()); }).exitStatus;
}

int runOnPipe(brambledge::PrinterPort& printer) {
  brambledge::PipedBackEnd piped(STDIN_FILENO, STDOUT_FILENO);
  brambledge::Console console(piped, printer);
  console.screen().setObserver(&piped);
  const brambledge::ProgramOutcome outcome = runGuardedProgram(console, [&] { piped.flush(); });
  if (!::isatty(STDOUT_FILENO)) reportStop(outcome);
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
