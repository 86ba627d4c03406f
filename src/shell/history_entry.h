// One entry of a ledger's history, as it stands on disk.
//
// The history is a text file of entries of exactly kHistoryEntryLength
// bytes, each one line. An entry is words separated by one blank, padded
// with blanks to byte 639, then its digest (64 lowercase hexadecimal digits)
// and a line end:
//
//   the start, entry 0, written once, before the first change:
//     0 TIME COMMAND start JOURNAL CHART COMPANY
//     (each file's SHA-256 as it stood when the history began; "-" for a
//     file that did not exist)
//   a change, entries 1, 2, 3 and on:
//     N TIME COMMAND OPERATION FILE RECORD LENGTH BEFORE AFTER
//     FILE is journal, chart or company; RECORD the record number; LENGTH
//     the file's length in bytes before the change; BEFORE the record's 128
//     bytes before it in hexadecimal ("-" where the file held no byte of the
//     record); AFTER the 128 bytes written, in hexadecimal.
//
// TIME is UTC, "2026-12-26T10:14:03Z". Entry N stands at byte N * 704. Its
// digest is the SHA-256 of the previous entry's digest (64 zeros before
// entry 0) followed by the entry's first 639 bytes, so that no entry can be
// changed, taken out or put in without breaking every digest after it.
// These bytes are on disk in every history: they must not change.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/file_seam.h"

namespace brambledge {

inline constexpr std::size_t kHistoryEntryLength = 704;
inline constexpr std::size_t kHistoryDigestOffset = 639;
// What the first entry's digest is chained over: 64 zeros.
inline constexpr std::string_view kDigestBeforeFirstEntry =
    "0000000000000000000000000000000000000000000000000000000000000000";
static_assert(kDigestBeforeFirstEntry.size() == 64);
static_assert(kHistoryDigestOffset + 64 + 1 == kHistoryEntryLength);

// The operations a change is recorded under.
inline constexpr std::string_view kStartOperation = "start";
inline constexpr std::string_view kJournalEntryOperation = "journal-entry";
inline constexpr std::string_view kTransactionCountOperation = "transaction-count";
inline constexpr std::string_view kJournalCorrectionOperation = "journal-correction";
inline constexpr std::string_view kEstablishingOperation = "establishing";
inline constexpr std::string_view kAccountChangeOperation = "account-change";
inline constexpr std::string_view kAccountAdditionOperation = "account-addition";
inline constexpr std::string_view kCloseOperation = "close";
inline constexpr std::string_view kSampleOperation = "sample";
inline constexpr std::string_view kUndoOperation = "undo";
inline constexpr std::string_view kBeforeOperation = "before";
// brambledge-import: each journal record appended under "import:" and the
// SHA-256 of the row it came from, then the company record's count under
// "import"; whether the journal took them is for the journal to say
// (import_runs.h).
inline constexpr std::string_view kImportOperation = "import";
inline constexpr std::string_view kImportRecordPrefix = "import:";

struct HistoryEntry {
  std::int64_t number = 0;  // 0: the start; the changes from 1
  std::string time;
  std::string command;
  std::string operation;
  // A change's record: file number (kJournalFile, kChartFile, kCompanyFile),
  // record number, the file's length before, and the record before (none
  // where the file held no byte of it) and after.
  int fileNumber = 0;
  int recordNumber = 0;
  std::uint64_t lengthBefore = 0;
  std::optional<std::string> before;
  std::string after;
  // The start's SHA-256 of each file, in file number order; none for a file
  // that did not exist.
  std::array<std::optional<std::string>, 3> fileDigests;
  std::string digest;

  bool isStart() const { return operation == kStartOperation; }
};

// The entry's kHistoryEntryLength bytes, with its digest chained over
// previousDigest, which is also stored in entry.digest. Fatal "Internal
// error": a command or an operation so long that the words do not fit.
std::string entryBytes(HistoryEntry& entry, std::string_view previousDigest);

// The digest that an entry's bytes must end with after previousDigest.
std::string chainedDigest(std::string_view bytes, std::string_view previousDigest);

// The digest the entry's bytes end with, as they stand.
std::string_view storedDigest(std::string_view bytes);

// The entry that kHistoryEntryLength bytes hold, or none when they are not
// one. The digest is read, not checked.
std::optional<HistoryEntry> parseEntry(std::string_view bytes);

// "journal", "chart" or "company"; file number 0 or none on anything else.
std::string_view historyFileWord(int fileNumber);
int fileNumberOfWord(std::string_view word);

// The seam's clock's time, in UTC, as entries hold it.
std::string historyTimeNow(FileSeam& seam);

}  // namespace brambledge
