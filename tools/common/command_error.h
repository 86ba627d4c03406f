// How a companion command fails: one error, CommandError, carrying what went
// wrong (a FailureKind), the file or ledger it concerns and the system's
// errno. Its one line for standard error and the command's exit status come
// from one table (command_error.cc), so every command words the same failure
// alike and ends with the same status:
//
//   throw systemFailure(FailureKind::kCannotWrite, path, errno);
//     -> brambledge-export: cannot write "demo.csv": Permission denied
//
// runCommand (command_options.h) catches it and prints it after the
// command's name. ProgramStop stays the program's own numbered stop; a
// companion that meets one while reading the books hands it on as
// ledgerUnreadable.
#pragma once

#include <exception>
#include <string>

#include "shell/ledger_lock.h"

namespace brambledge {

class ProgramStop;

enum class FailureKind {
  kUsage,               // the command line is wrong: `detail` says how
  kRefused,             // the command will not do it: `detail` is the sentence
  kNoLedger,            // a file of `ledger` is missing: `file`
  kNotRegularFile,      // `file`, of `ledger`, is not a regular file
  kOneFileTwice,        // two names of `ledger` are one disk file, `file` one of them
  kLedgerInUse,         // `ledger` is open in the program
  kLedgerUnreadable,    // the program's services stopped reading `ledger`
  kNewLedgerUnwritten,  // a new `ledger` could not be written (`osError`)
  kLedgerUnwritten,     // the program's services stopped writing `ledger`
  kLedgerFilesUnknown,  // whether `ledger`'s files are another's cannot be told
  kKeptFileUnknown,     // whether `file` is a ledger's or the spool cannot be told
  // A system call on `file` failed with `osError`.
  kCannotOpen,
  kCannotRead,
  kCannotWrite,  // with no `file`: standard output
  kCannotLock,
  kCannotExamine,
  kCannotName,
  kCannotRemove,
  kCannotSyncFolder,
  kCannotListFolder,  // with no `file`: the working folder
  kCannotEmpty,
};

struct Failure {
  FailureKind kind;
  std::string ledger{};  // the ledger's base name, for the kinds that name one
  std::string file{};    // the file's path, for the kinds that name one
  int osError = 0;       // errno; 0 when the system gave no reason
  // kUsage, kRefused: the whole sentence. Otherwise what the failure leaves
  // undone or what was done before it, told after a semicolon ("; nothing
  // is checked", "; the PDF is written"), or empty.
  std::string detail{};
  // kLedgerUnreadable: the reason as the program's stop reports it.
  std::string programReason{};
};

// The one line that tells the failure, without the command's name.
std::string failureText(const Failure& failure);

// The command's exit status for a failure of this kind (exit_statuses.h).
int exitStatusOf(FailureKind kind);

class CommandError : public std::exception {
 public:
  explicit CommandError(Failure failure);

  const Failure& failure() const { return failure_; }
  FailureKind kind() const { return failure_.kind; }
  int exitStatus() const { return exitStatusOf(failure_.kind); }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  Failure failure_;
  std::string text_;
};

// A refusal told in a sentence of the command's own (kRefused).
CommandError refusal(std::string sentence);

// A system call on `file` failed with `osError` (the kinds kCannotOpen to
// kCannotEmpty), told with `detail` after it (see Failure::detail).
CommandError systemFailure(FailureKind kind, std::string file, int osError,
                           std::string detail = {});

// The failure a lock of `ledger`'s files reports (anything but kHeld).
CommandError lockFailure(const LedgerLock& lock, LedgerLock::Result result,
                         const std::string& ledger, std::string detail = {});

// The program's services stopped while reading `ledger`.
CommandError ledgerUnreadable(const std::string& ledger, const ProgramStop& stop);

}  // namespace brambledge
