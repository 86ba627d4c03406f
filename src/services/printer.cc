#include "services/printer.h"

#include "services/fatal.h"

namespace brambledge {

void Printer::send(std::string_view bytes, CallSite where) {
  if (int error = port_.send(bytes); error != 0) fatalError(error, where);
}

void Printer::endLine(CallSite where) {
  send("\r\n", where);
  column_ = 0;
  if (int error = port_.lineEnded(); error != 0) fatalError(error, where);
}

void Printer::writeCharacter(std::uint8_t character, CallSite where) {
  if (character == '\r') {
    endLine(where);
    return;
  }
  const char byte = static_cast<char>(character);
  send(std::string_view(&byte, 1), where);
  if (character >= 32) {
    ++column_;
    if (column_ >= kPrinterWidth) endLine(where);
  }
}

void Printer::lineEnd(CallSite where) { endLine(where); }

}  // namespace brambledge
