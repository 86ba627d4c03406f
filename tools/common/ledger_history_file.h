// A ledger's history and three files as they stand on disk, read through
// the file seam, and the files rolled back through the history's changes.
#pragma once

#include <array>
#include <cstddef>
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
// rule (identityRefusal). Throws HistoryError ending in `nothing` ("nothing
// is undone") when another program holds it, when a file is missing, is no
// regular file, or cannot be opened or locked, or when the rule refuses the
// files, in the program's words.
void lockLedger(LedgerLock& lock, const LedgerFileNames& names, const std::string& nothing);

// The whole of the file at `path`; none when there is no such file. Throws
// HistoryError when it cannot be read.
std::optional<std::string> readWholeFile(FileSeam& seam, const std::string& path);

// The three files' bytes by file number (index kJournalFile - 1 and on);
// none for a file that is not there.
using LedgerFileBytes = std::array<std::optional<std::string>, 3>;

LedgerFileBytes readLedgerFiles(FileSeam& seam, const LedgerFileNames& names);

// A history's bytes: its whole entries, and a last entry cut short.
struct HistoryBytes {
  std::string bytes;

  std::size_t entryCount() const { return bytes.size() / kHistoryEntryLength; }
  std::string_view entry(std::size_t i) const {
    return std::string_view(bytes).substr(i * kHistoryEntryLength, kHistoryEntryLength);
  }
  std::size_t cutShort() const { return bytes.size() % kHistoryEntryLength; }
};

// The history's changes that parse, in order (the start left out), with
// the entry each stands at.
std::vector<HistoryEntry> historyChanges(const HistoryBytes& history);

// Record r of a file's bytes, ending in zero bytes where the file ends
// inside it; none when the file holds no byte of it.
std::optional<std::string> recordIn(const std::string& file, int r);

// Undoes one change in the files: the record as it stood before, and the
// file cut back to its length before.
void rollBack(LedgerFileBytes& files, const HistoryEntry& change);

// The text of a file number: "journal", "chart", "company".
std::string fileWord(int fileNumber);

}  // namespace brambledge
