#include "services/printer.h"

#include <algorithm>

#include "services/byte_words.h"
#include "services/fatal.h"

namespace brambledge {

void Printer::send(std::string_view bytes, CallSite where) {
  if (!behind_) {
    behind_ = true;
    if (follower_ != nullptr) follower_->paperBehind();
  }
  if (int error = port_.send(bytes); error != 0) fail(error, where);
  sentBehind_ += bytes.size();
}

// The port may keep a paper line and write it later with others; the
// follower notes where each line ends, so that a failure found later can
// take the screen back to the line it met.
void Printer::endLine(CallSite where) {
  send("\r\n", where);
  column_ = 0;
  lineEndsBehind_.push_back(sentBehind_);
  if (follower_ != nullptr) follower_->paperLineEnded();
  if (int error = port_.lineEnded(); error != 0) fail(error, where);
  checkCaughtUp();
}

void Printer::checkCaughtUp() {
  if (!behind_ || port_.unwrittenBytes().value_or(0) != 0) return;
  behind_ = false;
  sentBehind_ = 0;
  lineEndsBehind_.clear();
  if (follower_ != nullptr) follower_->paperCaughtUp();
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

void Printer::writePlainCharacters(std::string_view characters, CallSite where) {
  if (characters.size() < static_cast<std::size_t>(kPrinterWidth - column_)) {
    send(characters, where);
    column_ += static_cast<int>(characters.size());
    return;
  }
  writeCharacters(characters, where);
}

void Printer::lineEnd(CallSite where) { endLine(where); }

void Printer::flush(CallSite where) {
  if (int error = port_.flush(); error != 0) fail(error, where);
  checkCaughtUp();
}

void Printer::fail(int error, CallSite where) {
  if (behind_ && follower_ != nullptr) {
    const std::size_t onPaper =
        sentBehind_ - std::min(sentBehind_, port_.unwrittenBytes().value_or(0));
    std::optional<std::size_t> line;
    for (std::size_t i = 0; i < lineEndsBehind_.size(); ++i) {
      if (lineEndsBehind_[i] > onPaper) {
        line = i;
        break;
      }
    }
    follower_->paperFailed(line);
  }
  behind_ = false;
  sentBehind_ = 0;
  lineEndsBehind_.clear();
  throw ProgramStop::fatal(error, where, port_.failureCause());
}

}  // namespace brambledge
