// The printer channel: the line printer's byte stream with its own column
// count. A PrinterPort takes the bytes (the spool file, or memory in tests).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "services/call_site.h"
#include "services/fatal.h"

namespace brambledge {

inline constexpr int kPrinterWidth = 80;

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends bytes to the printer. Returns 0, or the fatal error number of the
  // failure ("Device Unavailable", "Device Fault", "Out of Paper", ...).
  virtual int send(std::string_view bytes) = 0;
  // A paper line ended: what was sent must now be on paper (or in the
  // spool), and the report goes on. Returns 0 or a fatal error number.
  virtual int lineEnded() = 0;
  // The program waits for a key, stops or ends: what was sent must now be on
  // paper, and the printing of the report is over. Returns 0 or a fatal
  // error number.
  virtual int flush() = 0;
  // The file and the system's reason of the failure the last call
  // returned, where the port has them.
  virtual std::optional<StopCause> failureCause() const { return std::nullopt; }
};

class Printer {
 public:
  explicit Printer(PrinterPort& port) : port_(port) {}

  // Sends bytes by the channel's rules: a carriage return is followed by a
  // line feed and sets the column count to 0; codes 32 and above count one
  // column; when the count reaches 80 a carriage return and line feed follow
  // at once. Bytes go to the port in runs, as few as the rules allow, and
  // every line end tells the port. A port failure is fatal at `where`.
  void writeCharacters(std::string_view characters, CallSite where);

  // A statement's line end: carriage return and line feed, then the port
  // told of it.
  void lineEnd(CallSite where);

  // Puts what was sent on paper. A port failure is fatal at `where`.
  void flush(CallSite where);

  // Printable characters sent since the last carriage return (0 to 79).
  int column() const { return column_; }

 private:
  void send(std::string_view bytes, CallSite where);
  void endLine(CallSite where);
  // The fatal stop for the port's failure `error`, with its cause.
  [[noreturn]] void fail(int error, CallSite where) const;

  PrinterPort& port_;
  int column_ = 0;
};

}  // namespace brambledge
