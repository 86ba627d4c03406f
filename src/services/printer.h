// The printer channel: the line printer's byte stream with its own column
// count. A PrinterPort takes the bytes (the spool file, or memory in tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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
  // How many bytes of the sends that returned 0 are not on paper yet: a
  // port that gathers the paper and writes it in pieces tells, also after a
  // failure (the bytes of a failed send are not counted). None from a port
  // that has each byte on paper once its send returns.
  virtual std::optional<std::size_t> unwrittenBytes() const { return std::nullopt; }
};

// Kept level with the paper: the console, so that what the screen shows is
// never ahead of the paper once a write to it fails.
class PaperFollower {
 public:
  virtual ~PaperFollower() = default;
  // The first byte sent since the paper was last level with the sends.
  virtual void paperBehind() = 0;
  // A paper line ended while the paper is behind: the first since
  // paperBehind is line 0.
  virtual void paperLineEnded() = 0;
  // Every byte sent is on paper.
  virtual void paperCaughtUp() = 0;
  // A write failed, the first byte that missed the paper being in `line`
  // (as paperLineEnded counted it): the screen goes back to how it stood
  // when that line ended. None: in a line that has not ended yet.
  virtual void paperFailed(std::optional<std::size_t> line) = 0;
};

class Printer {
 public:
  explicit Printer(PrinterPort& port) : port_(port) {}

  void setFollower(PaperFollower* follower) { follower_ = follower; }

  // Sends bytes by the channel's rules: a carriage return is followed by a
  // line feed and sets the column count to 0; codes 32 and above count one
  // column; when the count reaches 80 a carriage return and line feed follow
  // at once. Bytes go to the port in runs, as few as the rules allow, and
  // every line end tells the port. A port failure is fatal at `where`, the
  // follower told first which line the paper stopped in.
  void writeCharacters(std::string_view characters, CallSite where);
  // The same for a text of printable ASCII characters only (isPlainText).
  void writePlainCharacters(std::string_view characters, CallSite where);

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
  // Tells the follower when the port has written all it was sent.
  void checkCaughtUp();
  // The fatal stop for the port's failure `error`, with its cause, the
  // follower told first where the paper stopped.
  [[noreturn]] void fail(int error, CallSite where);

  PrinterPort& port_;
  PaperFollower* follower_ = nullptr;
  int column_ = 0;
  // Since the paper was last level with the sends: whether it is behind,
  // the bytes sent, and how many had been sent at each line's end.
  bool behind_ = false;
  std::size_t sentBehind_ = 0;
  std::vector<std::size_t> lineEndsBehind_;
};

}  // namespace brambledge
