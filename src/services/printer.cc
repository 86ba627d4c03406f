#include "services/printer.h"

#include "services/byte_words.h"
#include "services/fatal.h"

namespace brambledge {

void Printer::send(std::string_view bytes, CallSite where) {
  if (int error = port_.send(bytes); error != 0) fail(error, where);
}

// Each paper line goes to the port's paper whole at its end, so a failure
// stops the report at the line it met: nothing shown after that line on the
// screen is ahead of the paper.
void Printer::endLine(CallSite where) {
  send("\r\n", where);
  column_ = 0;
  if (int error = port_.lineEnded(); error != 0) fail(error, where);
}

void Printer::writeCharacters(std::string_view characters, CallSite where) {
  // Most items are printable characters that leave the line short of full:
  // one run, a column each.
  if (characters.size() < static_cast<std::size_t>(kPrinterWidth - column_) &&
      noWordHasOne(characters, [](std::uint64_t word) { return anyByteBelow(word, 32); })) {
    send(characters, where);
    column_ += static_cast<int>(characters.size());
    return;
  }
  // The same rules as one character at a time, sent to the port in runs:
  // a run ends at a carriage return or where the line fills up.
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const auto character = static_cast<std::uint8_t>(characters[i]);
    if (character == '\r') {
      if (i > runStart) send(characters.substr(runStart, i - runStart), where);
      endLine(where);
      runStart = i + 1;
    } else if (character >= 32 && ++column_ >= kPrinterWidth) {
      send(characters.substr(runStart, i + 1 - runStart), where);
      endLine(where);
      runStart = i + 1;
    }
  }
  if (runStart < characters.size()) send(characters.substr(runStart), where);
}

void Printer::lineEnd(CallSite where) { endLine(where); }

void Printer::flush(CallSite where) {
  if (int error = port_.flush(); error != 0) fail(error, where);
}

void Printer::fail(int error, CallSite where) const {
  throw ProgramStop::fatal(error, where, port_.failureCause());
}

}  // namespace brambledge
