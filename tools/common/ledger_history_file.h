// A ledger's history and three files as they stand on disk, read through
// the file seam, and the files rolled back through the history's changes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/file_seam.h"
#include "shell/history_entry.h"
#include "shell/ledger_layout.h"
#include "shell/ledger_lock.h"

namespace brambledge {

// Takes the ledger's lock, with its history where it has one: shared to
// read, exclusive to write; then judges the held files by the program's
// rule (identityRefusal). Throws CommandError ending in `nothing` ("nothing
// is undone") when another program holds it, when a file is missing, is no
// regular file, or cannot be opened or locked, or when the rule refuses the
// files, in the program's words.
void lockLedger(LedgerLock& lock, const LedgerFileNames& names, const std::string& nothing);

// The whole of the file at `path`; none when there is no such file. Throws
// CommandError when it cannot be read.
std::optional<std::string> readWholeFile(FileSeam& seam, const std::string& path);

// The three files' bytes by file number (index kJournalFile - 1 and on);
// none for a file that is not there.
using LedgerFileBytes = std::array<std::optional<std::string>, 3>;

// The three files as the history's check reads them: each one's bytes up
// to one record past what it can hold (recordsFileCanHold), and its whole
// length, so that a file grown to any length costs no more than that.
struct CheckedLedgerFiles {
  LedgerFileBytes files;
  std::array<std::uint64_t, 3> lengths{};

  // Files held whole in memory, as tests give them.
  static CheckedLedgerFiles of(const LedgerFileBytes& files);
};

// Throws CommandError when a file is there but cannot be read.
CheckedLedgerFiles readLedgerFiles(FileSeam& seam, const LedgerFileNames& names);

// A history's bytes in memory: its whole entries, and a last entry cut
// short.
struct HistoryBytes {
  std::string bytes;

  std::size_t entryCount() const { return bytes.size() / kHistoryEntryLength; }
  std::string_view entry(std::size_t i) const {
    return std::string_view(bytes).substr(i * kHistoryEntryLength, kHistoryEntryLength);
  }
  std::size_t cutShort() const { return bytes.size() % kHistoryEntryLength; }
};

// Record r of a file's bytes, ending in zero bytes where the file ends
// inside it; none when the file holds no byte of it.
std::optional<std::string> recordIn(const std::string& file, std::uint64_t r);

// The text of a file number: "journal", "chart", "company".
std::string fileWord(int fileNumber);

}  // namespace brambledge
