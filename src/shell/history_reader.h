// A ledger's history read from its first entry to its last, one entry at a
// time, through the file seam, in pieces of a fixed size: what it holds in
// memory does not grow with the history's length.
//
//   HistoryReader reader(seam, descriptor);
//   while (const std::optional<std::string_view> bytes = reader.next()) ...
//   if (reader.osError() != 0) ...the history could not be read...
//   reader.tail()  // the bytes after the last whole entry
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/file_seam.h"

namespace brambledge {

class HistoryReader {
 public:
  // Reads the history open on `descriptor` (which stays the caller's).
  HistoryReader(FileSeam& seam, int descriptor);

  // The next whole entry's kHistoryEntryLength bytes, valid until the next
  // call; none at the end, or when a read failed (osError).
  std::optional<std::string_view> next();

  // Once next() gave none: the bytes past the last whole entry, fewer than
  // an entry's (a last entry cut short, or bytes put there otherwise).
  std::string_view tail() const { return tail_; }

  // The errno of a read that failed, or 0.
  int osError() const { return osError_; }

  // How many whole entries next() has given.
  std::uint64_t entriesRead() const { return entriesRead_; }

 private:
  void fill();

  FileSeam& seam_;
  int descriptor_;
  std::string buffer_;
  std::size_t at_ = 0;        // the next entry's place in buffer_
  std::size_t filled_ = 0;    // the bytes of buffer_ read
  std::uint64_t offset_ = 0;  // the file's bytes read so far
  bool atEnd_ = false;
  std::string_view tail_;
  int osError_ = 0;
  std::uint64_t entriesRead_ = 0;
};

}  // namespace brambledge
