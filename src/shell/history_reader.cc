#include "shell/history_reader.h"

#include <cstring>

#include "shell/history_entry.h"

namespace brambledge {

namespace {

// Entries read at once: just under 64 KiB.
constexpr std::size_t kEntriesAtOnce = 93;

}  // namespace

HistoryReader::HistoryReader(FileSeam& seam, int descriptor)
    : seam_(seam), descriptor_(descriptor), buffer_(kEntriesAtOnce * kHistoryEntryLength, '\0') {}

void HistoryReader::fill() {
  // What is left of the last piece (part of an entry) goes first.
  const std::size_t left = filled_ - at_;
  std::memmove(buffer_.data(), buffer_.data() + at_, left);
  at_ = 0;
  filled_ = left;
  while (filled_ < buffer_.size()) {
    const ssize_t got = retryInterrupted([&] {
      return seam_.pread(descriptor_, buffer_.data() + filled_, buffer_.size() - filled_,
                         static_cast<off_t>(offset_));
    });
    if (got < 0) {
      osError_ = errno;
      atEnd_ = true;
      return;
    }
    if (got == 0) {
      atEnd_ = true;
      return;
    }
    filled_ += static_cast<std::size_t>(got);
    offset_ += static_cast<std::uint64_t>(got);
  }
}

std::optional<std::string_view> HistoryReader::next() {
  if (filled_ - at_ < kHistoryEntryLength && !atEnd_) fill();
  if (osError_ != 0) return std::nullopt;
  if (filled_ - at_ < kHistoryEntryLength) {
    tail_ = std::string_view(buffer_).substr(at_, filled_ - at_);
    return std::nullopt;
  }
  const std::string_view entry = std::string_view(buffer_).substr(at_, kHistoryEntryLength);
  at_ += kHistoryEntryLength;
  ++entriesRead_;
  return entry;
}

}  // namespace brambledge
