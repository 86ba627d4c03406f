/*
 * Turns an error number and a call site into a thrown ProgramStop, and renders a stop as screen
 * text, a report line, an exit status and a what() string. The location text is worked out once,
 * when a fatal stop is built; the message is looked up again from the number whenever text is
 * wanted. The report line is cut out of the screen text, so a change to the screen layout reaches
 * standard error too.
 */
#include "services/fatal.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "services/path_parts.h"

namespace brambledge {
namespace {

struct NumberedMessage {
  int errorNumber;
  // Each text is a string literal, so data() is also a terminated C string.
  std::string_view text;
};

// The size must match the entries: one entry too many does not compile, and a spare slot would
// hold number 0 with a null text, which errorMessage(0) would then return.
constexpr std::array<NumberedMessage, 21> kMessages{{
    {kIllegalFunctionCall, "Illegal function call"},
    {kOverflow, "Overflow"},
    {kOutOfMemory, "Out of memory"},
    {kDivisionByZero, "Division by zero"},
    {kTypeMismatch, "Type mismatch"},
    {kOutOfStringSpace, "Out of string space"},
    {kDeviceTimeout, "Device Timeout"},
    {kDeviceFault, "Device Fault"},
    {kOutOfPaper, "Out of Paper"},
    {kInternalError, "Internal error"},
    {kBadFileNumber, "Bad file number"},
    {kFileNotFound, "File not found"},
    {kFileAlreadyOpen, "File already open"},
    {kDeviceIoError, "Device I/O Error"},
    {kDiskFull, "Disk full"},
    {kBadRecordNumber, "Bad record number"},
    {kTooManyFiles, "Too many files"},
    {kDeviceUnavailable, "Device Unavailable"},
    {kDiskWriteProtect, "Disk Write Protect"},
    {kDiskNotReady, "Disk not Ready"},
    {kDiskMediaError, "Disk Media Error"},
}};

constexpr std::string_view kUnprintableError = "Unprintable error";

// A string_view cannot be built from a null pointer, so a null path becomes an empty one first.
std::string_view baseName(const char* path) { return fileNameOf(path == nullptr ? "" : path); }

// FNV-1a over the name, its 32 bits folded to 16. Only the base name counts,
// so the location does not depend on where the source tree was built.
std::uint16_t sourceFileCode(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    // Plain char may be signed; without the cast a byte above 127 would extend its sign into the
    // upper bits and give another hash on some platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  // For example, a hash of 12345678 (hexadecimal) folds to 1234 ^ 5678 = 444C.
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

}  // namespace

std::string_view errorMessage(int errorNumber) {
  for (const NumberedMessage& message : kMessages) {
    if (message.errorNumber == errorNumber) return message.text;
  }
  return kUnprintableError;
}

std::string locationText(CallSite where) {
  char text[sizeof "FFFF:FFFF"];
  // Four digits hold lines up to 65535; a longer file would wrap around.
  std::snprintf(text, sizeof text, "%04X:%04X", unsigned{sourceFileCode(baseName(where.file))},
                where.line & 0xFFFFu);
  return text;
}

StopCause osErrorCause(std::string_view fileName, int osError) {
  // The reason is copied into the cause because strerror may reuse its buffer on a later call.
  return {std::string(fileName), std::strerror(osError)};
}

ProgramStop ProgramStop::fatal(int errorNumber, CallSite where, std::optional<StopCause> cause) {
  return ProgramStop(Kind::kFatal, errorNumber, locationText(where), std::move(cause));
}

std::string ProgramStop::screenText() const {
  switch (kind_) {
    case Kind::kNormal:
      return "\n";
    case Kind::kFatal:
      return "\n" + std::string(errorMessage(errorNumber_)) + " at address " + location_ + "\n\n";
    case Kind::kBreak:
      return "\n*Break*\n";
  }
  return "";
}

std::string ProgramStop::reportLine() const {
  const std::string text = screenText();
  // The screen text opens with its empty line; its first line after that is
  // the message.
  const std::size_t start = text.find_first_not_of('\n');
  // A normal stop's text is a line end alone, so nothing is found and the report is empty.
  if (start == std::string::npos) return "";
  std::string line = text.substr(start, text.find('\n', start) - start);
  if (cause_) line += " (" + cause_->fileName + ": " + cause_->reason + ")";
  return line;
}

int ProgramStop::exitStatus() const {
  switch (kind_) {
    case Kind::kNormal:
      return kNormalEndStatus;
    case Kind::kFatal:
      return kFatalStopStatus;
    case Kind::kBreak:
      return kBreakStatus;
  }
  // A kind outside the enumeration counts as a failure, not as a normal end.
  return kFatalStopStatus;
}

const char* ProgramStop::what() const noexcept {
  switch (kind_) {
    case Kind::kNormal:
      return "normal end of the program";
    case Kind::kFatal:
      // The pointer leads into a string literal, so it outlives the stop and needs no allocation
      // in this noexcept method.
      return errorMessage(errorNumber_).data();
    case Kind::kBreak:
      return "*Break*";
  }
  return "";
}

void fatalError(int errorNumber, CallSite where) { throw ProgramStop::fatal(errorNumber, where); }

void fatalErrorWithCause(int errorNumber, StopCause cause, CallSite where) {
  throw ProgramStop::fatal(errorNumber, where, std::move(cause));
}

void endProgram() { throw ProgramStop::normal(); }

}  // namespace brambledge
