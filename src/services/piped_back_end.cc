#include "services/piped_back_end.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "services/cp437.h"

namespace brambledge {

namespace {

// The transcript is written before each wait for a key; a long report with
// no wait in it goes out in pieces of about this size.
constexpr std::size_t kTranscriptFlushSize = 1 << 16;

// The buffer holds that much and a piece more: it is written as soon as it
// holds kTranscriptFlushSize bytes, so the piece that gets it there always
// fits. Characters shown come in pieces of a third of this, three bytes being
// the longest glyph.
constexpr std::size_t kTranscriptSlack = 768;
constexpr std::size_t kTranscriptCapacity = kTranscriptFlushSize + kTranscriptSlack;
constexpr std::size_t kCharactersPerPiece = kTranscriptSlack / 3;

}  // namespace

PipedBackEnd::PipedBackEnd(int inputFd, int outputFd)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      transcript_(std::make_unique_for_overwrite<char[]>(kTranscriptCapacity)),
      transcriptCapacity_(kTranscriptCapacity) {}

PipedBackEnd::~PipedBackEnd() { flush(); }

bool PipedBackEnd::fillInput() {
  const ssize_t count = ::read(inputFd_, input_, sizeof input_);
  if (count > 0) {
    inputStart_ = 0;
    inputEnd_ = static_cast<std::size_t>(count);
    return true;
  }
  if (count < 0 && errno == EINTR) return false;
  inputEnded_ = true;
  return false;
}

Key PipedBackEnd::waitForKey(const Console&) {
  flush();
  for (;;) {
    if (breakRequested() || outputGone_) return Key::of(KeyCode::kBreak);
    if (inputEnded_) return Key::of(KeyCode::kEndOfInput);
    if (inputStart_ == inputEnd_ && !fillInput()) continue;
    const auto byte = static_cast<std::uint8_t>(input_[inputStart_++]);
    // The line feed of a carriage return and line feed pair belongs to the
    // Enter already given. Remembering the carriage return, instead of
    // reading ahead, never holds an Enter back waiting for more input.
    const bool afterCarriageReturn = lastWasCarriageReturn_;
    lastWasCarriageReturn_ = byte == '\r';
    if (byte == '\n') {
      if (afterCarriageReturn) continue;
      return Key::of(KeyCode::kEnter);
    }
    return keyFromByte(byte);
  }
}

void PipedBackEnd::bufferText(std::string_view text) {
  std::memcpy(transcript_.get() + transcriptLength_, text.data(), text.size());
  transcriptLength_ += text.size();
  if (transcriptLength_ >= kTranscriptFlushSize) transcriptGrew();
}

void PipedBackEnd::transcriptGrew() {
  if (!held_) {
    flush();
    return;
  }
  if (transcriptCapacity_ - transcriptLength_ >= kTranscriptSlack) return;
  const std::size_t capacity = 2 * transcriptCapacity_;
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  std::memcpy(grown.get(), transcript_.get(), transcriptLength_);
  transcript_ = std::move(grown);
  transcriptCapacity_ = capacity;
}

void PipedBackEnd::characterShown(std::uint8_t character) { bufferText(cp437GlyphUtf8(character)); }

void PipedBackEnd::charactersShown(std::string_view characters) {
  while (!characters.empty()) {
    const std::string_view piece = characters.substr(0, kCharactersPerPiece);
    transcriptLength_ += writeCp437AsUtf8(piece, transcript_.get() + transcriptLength_);
    if (transcriptLength_ >= kTranscriptFlushSize) transcriptGrew();
    characters.remove_prefix(piece.size());
  }
}

// Plain characters are their own UTF-8.
void PipedBackEnd::plainCharactersShown(std::string_view characters) {
  while (!characters.empty()) {
    const std::string_view piece = characters.substr(0, kTranscriptSlack);
    std::memcpy(transcript_.get() + transcriptLength_, piece.data(), piece.size());
    transcriptLength_ += piece.size();
    if (transcriptLength_ >= kTranscriptFlushSize) transcriptGrew();
    characters.remove_prefix(piece.size());
  }
}

void PipedBackEnd::rowEnded() { bufferText("\n"); }

void PipedBackEnd::screenCleared() { bufferText("\f\n"); }

void PipedBackEnd::holdOutput(bool held) {
  held_ = held;
  if (!held_ && transcriptLength_ >= kTranscriptFlushSize) flush();
}

void PipedBackEnd::takeOutputBackTo(std::uint64_t mark) {
  if (mark >= handedOn_ && mark - handedOn_ < transcriptLength_) {
    transcriptLength_ = static_cast<std::size_t>(mark - handedOn_);
  }
}

void PipedBackEnd::flush() {
  std::string_view rest(transcript_.get(), transcriptLength_);
  handedOn_ += transcriptLength_;
  transcriptLength_ = 0;
  if (outputGone_) return;
  while (!rest.empty()) {
    const ssize_t written = ::write(outputFd_, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      outputGone_ = true;
      return;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace brambledge
