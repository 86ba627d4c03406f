// One entry of a ledger's history, as it stands on disk.
//
// The history is a text file of entries of exactly kHistoryEntryLength
// bytes, each one line. An entry is words separated by one blank, padded
// with blanks to byte 639, then its digest (64 lowercase hexadecimal digits)
// and a line end:
//
//   the start, entry 0, written once, before the first change:
//     0 TIME COMMAND start JOURNAL CHART COMPANY [FOLLOWS]
//     (each file's SHA-256 as it stood when the history began; "-" for a
//     file that did not exist; FOLLOWS, in a ledger brambledge-close made,
//     the number and digest of the closed ledger's last entry, "N:DIGEST")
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
  // The start's "N:DIGEST": the last change of the ledger this one was
  // closed from, so that the years' histories form one chain.
  std::optional<std::string> follows;
  std::string digest;

  bool isStart() const { return operation == kStartOperation; }
};

// How many records a file of the ledger can hold, by file number: the
// journal 1000, the chart 110, the company file one; 0 for another number.
// An entry naming a record beyond them was not written by these programs.
int recordsFileCanHold(int fileNumber);

// An entry read in place: every word a view into its kHistoryEntryLength
// bytes, valid as long as they are; nothing decoded or copied.
struct HistoryEntryView {
  std::uint64_t number = 0;
  std::string_view time;
  std::string_view command;
  std::string_view operation;
  // A change's file number and record number, as written: the record may
  // lie beyond what the file can hold (recordsFileCanHold).
  int fileNumber = 0;
  std::uint64_t recordNumber = 0;
  std::uint64_t lengthBefore = 0;
  std::string_view before;  // 256 hexadecimal digits; empty for "-"
  std::string_view after;   // 256 hexadecimal digits
  // The start's file digests, 64 hexadecimal digits each; empty for "-".
  std::array<std::string_view, 3> fileDigests;
  // The start's "N:DIGEST" of the ledger this one follows on; empty for none.
  std::string_view follows;
  std::string_view digest;

  bool isStart() const { return operation == kStartOperation; }
  // Whether the record lies inside what its file can hold.
  bool recordFits() const {
    return recordNumber >= 1 &&
           recordNumber <= static_cast<std::uint64_t>(recordsFileCanHold(fileNumber));
  }
};

// The entry that kHistoryEntryLength bytes hold, read in place: words
// separated by one blank, blanks to the digest, every number in decimal
// without sign or leading zero and within 64 bits, records and digests in
// lowercase hexadecimal of their exact lengths. None when the bytes are
// not one. The digest is read, not checked.
std::optional<HistoryEntryView> viewEntry(std::string_view bytes);

// viewEntry without a look at the digits of the records and the digest
// (only their lengths) or at the blanks after the last word: for a scan
// that acts on few entries, each read again whole with viewEntry.
std::optional<HistoryEntryView> viewEntryWords(std::string_view bytes);

// The bytes as lowercase hexadecimal text, two digits a byte, as a
// history entry holds a record.
std::string hexOf(std::string_view bytes);

// The bytes that the lowercase hexadecimal text stands for (text as
// viewEntry accepted it), written to `out`, which holds text.size() / 2.
void bytesOfHex(std::string_view text, char* out);

// A change's words without its records and digests, decoded: what
// following a history's changes in order asks of each (import_runs.h).
// Requires a change whose record fits its file.
HistoryEntry changeHeader(const HistoryEntryView& change);

// The entry's kHistoryEntryLength bytes, with its digest chained over
// previousDigest, which is also stored in entry.digest. Fatal "Internal
// error": a command or an operation so long that the words do not fit.
std::string entryBytes(HistoryEntry& entry, std::string_view previousDigest);

// The digest that an entry's bytes must end with after previousDigest.
std::string chainedDigest(std::string_view bytes, std::string_view previousDigest);

// The digest the entry's bytes end with, as they stand.
std::string_view storedDigest(std::string_view bytes);

// The entry that kHistoryEntryLength bytes hold, decoded, or none when they
// are not one (viewEntry) or name a record beyond what its file can hold.
// The digest is read, not checked.
std::optional<HistoryEntry> parseEntry(std::string_view bytes);

// "journal", "chart" or "company"; file number 0 or none on anything else.
std::string_view historyFileWord(int fileNumber);
int fileNumberOfWord(std::string_view word);

// The seam's clock's time, in UTC, as entries hold it.
std::string historyTimeNow(FileSeam& seam);

}  // namespace brambledge
