// A ledger's history checked from its first entry to its last, and its
// three files against it, in one pass that reads each entry once: what
// brambledge-history --verify reports and brambledge-check reports in its
// own form. Every byte of the three files is accounted for: each file's
// length as the history's changes leave it, every record a change touched
// as its latest change wrote it, and the rest, with every change rolled
// back, as the start entry's digest of the file says.
//
// Its memory is bounded by what the three files can hold, whatever the
// history's length: the entries are streamed (HistoryReader), each record
// keeps only its latest change, and the findings are bounded in number.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ledger_history_file.h"

namespace brambledge {

struct HistoryFinding {
  enum class Kind {
    // The history itself.
    kUnreadableEntry,    // bytes at an entry's place that are no entry
    kMisnumbered,        // entries taken out or put in (the numbers jump)
    kChainBroken,        // an entry whose digest does not follow the one before
    kEntryContradicted,  // an entry at odds with the chain before it (its
                         // LENGTH or BEFORE), or naming a record no file holds
    kForeignBytes,       // bytes after the last entry that are no part of one
    kAnchorDiffers,      // --expect: the change's digest is not the one given
    // The files against it.
    kChangedOutside,  // a record that is not what its latest change wrote
    kAppended,        // records or bytes past what the history accounts for
    kFileCutShort,    // a file shorter than the history leaves it
    kStartDiffers,    // a file that, rolled back, is not as the history began
    // The marks a crash leaves: notes, not findings.
    kCutShort,    // the last entry cut short: its save was never committed
    kNotWritten,  // a committed change whose record its file does not hold yet
  };
  Kind kind;
  int fileNumber = 0;      // the file it names (kJournalFile...); 0: the history
  std::uint64_t item = 0;  // the record it names, or the entry for the history
  std::string text;        // one line, without the line end

  // A crash's mark: reported, but the history and the files still agree.
  bool isNote() const { return kind == Kind::kCutShort || kind == Kind::kNotWritten; }
};

// A change's number and its digest: a history's head, kept elsewhere as
// the anchor that --verify --expect checks.
struct HistoryAnchor {
  std::uint64_t number = 0;
  std::string digest;  // 64 lowercase hexadecimal digits
};

// "N:DIGEST" as --head prints it and --expect takes it; none for other text.
std::optional<HistoryAnchor> anchorOfText(std::string_view text);
std::string anchorText(const HistoryAnchor& anchor);

struct HistoryCheckOptions {
  std::optional<HistoryAnchor> expect;  // the change that must have this digest
  // Roll the files back to as they stood before this change (1: as the
  // history began): HistoryVerdict::before.
  std::optional<std::uint64_t> rollBackTo;
};

struct HistoryVerdict {
  std::uint64_t entries = 0;               // whole entries, the start among them
  std::optional<HistoryAnchor> head;       // the last whole entry's
  std::optional<HistoryAnchor> continues;  // the ledger the start entry follows on
  std::string continuesLedger;             // its name
  std::vector<HistoryFinding> findings;    // in the history's order, files after
  std::uint64_t findingsLeftOut = 0;       // past the bound on their number
  // rollBackTo: the three files as they stood before that change.
  std::optional<LedgerFileBytes> before;

  bool agrees() const;  // no finding beyond the notes
};

// The streaming check: entries given one after another from entry 0, then
// the bytes after the last whole entry and the files.
class HistoryChecker {
 public:
  explicit HistoryChecker(HistoryCheckOptions options = {});
  ~HistoryChecker();
  HistoryChecker(const HistoryChecker&) = delete;
  HistoryChecker& operator=(const HistoryChecker&) = delete;

  void take(std::string_view entry);  // kHistoryEntryLength bytes
  HistoryVerdict finish(std::string_view tail, const CheckedLedgerFiles& files);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The history's bytes in memory checked against the files' bytes.
HistoryVerdict checkHistory(const HistoryBytes& history, const CheckedLedgerFiles& files,
                            const HistoryCheckOptions& options = {});
// The findings alone, notes among them, for files held whole in memory.
std::vector<HistoryFinding> historyFindings(const HistoryBytes& history,
                                            const LedgerFileBytes& files);

// The number and the digest of the history's last whole entry, as it
// stands (not checked); none when there is no history or it ends in no
// entry. Throws CommandError when it cannot be read.
std::optional<HistoryAnchor> historyHead(const LedgerFileNames& names, FileSeam& seam);

// The history at names.history read through the seam, entry by entry, and
// checked against the files (the caller holds the ledger's lock); none
// when the ledger has no history. Throws CommandError when a file cannot
// be read.
std::optional<HistoryVerdict> verifyLedgerHistory(const LedgerFileNames& names, FileSeam& seam,
                                                  const HistoryCheckOptions& options = {});

}  // namespace brambledge
