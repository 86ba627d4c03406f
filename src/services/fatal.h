// The fatal error stop and the normal end of the program.
//
// No service hands an error back to its caller. `fatalError` throws a
// ProgramStop that unwinds to the top of the program, which writes the stop's
// screen text through the console, closes every ledger file, restores the
// terminal and exits with the stop's status (exit_statuses.h).
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "services/call_site.h"
#include "services/exit_statuses.h"

namespace brambledge {

// The numbered errors of the message table.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
  kOutOfStringSpace = 14,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kInternalError = 51,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kBadRecordNumber = 63,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kDiskWriteProtect = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
};

// The message for an error number; "Unprintable error" for a number without one.
std::string_view errorMessage(int errorNumber);

// The location printed after " at address ": four upper-case hexadecimal
// digits naming the source file (a 16-bit hash of its base name, stable as
// long as the file keeps its name), a colon, and four naming the line.
std::string locationText(CallSite where);

// The file a fatal stop met and what the operating system said of it
// ("Permission denied"): written beside the stop's message on standard
// error once the terminal is restored, never on the screen, whose text
// stays the numbered message alone.
struct StopCause {
  std::string fileName;
  std::string reason;
};

// The cause of an operating system error `osError` met on `fileName`, its
// reason as strerror gives it.
StopCause osErrorCause(std::string_view fileName, int osError);

// How the program ends. Thrown by fatalError, endProgram and a break; caught
// only at the top of the program.
class ProgramStop : public std::exception {
 public:
  enum class Kind { kNormal, kFatal, kBreak };

  static ProgramStop normal() { return ProgramStop(Kind::kNormal, 0, ""); }
  static ProgramStop fatal(int errorNumber, CallSite where,
                           std::optional<StopCause> cause = std::nullopt);
  static ProgramStop breakRequest() { return ProgramStop(Kind::kBreak, 0, ""); }

  Kind kind() const { return kind_; }
  int errorNumber() const { return errorNumber_; }
  const std::string& location() const { return location_; }
  // The file and the system's reason, for a stop on a file the system
  // refused; none for every other stop.
  const std::optional<StopCause>& cause() const { return cause_; }

  // What the stop writes on the screen, as text with "\n" for each line end:
  //   normal: "\n"
  //   fatal:  "\n" message " at address " location "\n\n"
  //   break:  "\n*Break*\n"
  std::string screenText() const;

  // The message line for standard error, without the line end: the screen
  // text's message and location, then the cause in parentheses when there
  // is one: "Too many files at address 4403:0051 (DEMOA: Permission
  // denied)". Empty for a normal end.
  std::string reportLine() const;

  // kNormalEndStatus, kFatalStopStatus or kBreakStatus.
  int exitStatus() const;

  const char* what() const noexcept override;

 private:
  ProgramStop(Kind kind, int errorNumber, std::string location,
              std::optional<StopCause> cause = std::nullopt)
      : kind_(kind),
        errorNumber_(errorNumber),
        location_(std::move(location)),
        cause_(std::move(cause)) {}

  Kind kind_;
  int errorNumber_;
  std::string location_;
  std::optional<StopCause> cause_;
};

// Stops the program with a numbered message. Never returns.
[[noreturn]] void fatalError(int errorNumber, CallSite where = {});

// Stops the program with a numbered message, and `cause` for standard
// error. Never returns.
[[noreturn]] void fatalErrorWithCause(int errorNumber, StopCause cause, CallSite where = {});

// The normal end of the program. Never returns.
[[noreturn]] void endProgram();

}  // namespace brambledge
