// A ledger that a command writing a new one (brambledge-close,
// brambledge-sample, brambledge-history --before) left half made when it
// was stopped: its files are first written under temporary names beside it
// and then given their own names, chart, company file, history and journal
// in turn, so a run stopped between those steps leaves temporary files and
// no journal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/file_seam.h"
#include "shell/ledger_layout.h"

namespace brambledge {

inline constexpr std::size_t kTemporaryLetters = 5;

// The base name the ledger `names` is first written under: the journal's
// name, cut short where the folder would not take the history's name, a
// "~" and five letters A to Z.
std::string temporaryBaseName(const LedgerFileNames& names, std::string_view letters);

// True when `fileName`, a name in the ledger's folder, is one of the
// temporary files a run writing the ledger `names` makes.
bool isTemporaryFileOf(const LedgerFileNames& names, std::string_view fileName);

// One run's temporary files in the ledger's folder.
struct TemporaryLedger {
  std::string base;                                      // the temporary base name
  bool journal = false, chart = false, company = false;  // which files are there
  bool history = false;
};

struct UnfinishedLedger {
  enum class State {
    kNone,            // the journal is there, or nothing says a ledger was begun
    kHalfWritten,     // no journal, and temporary files of the ledger are there
    kJournalMissing,  // no journal, no temporary files, a chart and a company file
    kHistoryOnly,     // none of the three files, no temporary files, the history
  };
  State state = State::kNone;
  std::vector<TemporaryLedger> temporary;  // for kHalfWritten
  // The errno of a folder that could not be listed: nothing can then be
  // told, and the state is kNone.
  int listError = 0;
};

// Looks at the ledger's folder through the seam, changing nothing.
UnfinishedLedger findUnfinishedLedger(const LedgerFileNames& names, FileSeam& seam);

// The files of an unfinished ledger that are there: the temporary files and
// those of the ledger's own names.
std::vector<std::string> filesOf(const UnfinishedLedger& found, const LedgerFileNames& names,
                                 FileSeam& seam);

// What mendStoppedRun did, and its words for the user.
struct MendedLedger {
  enum What {
    kNothing,   // no stopped run's files
    kFinished,  // the stopped run's ledger named whole
    kRemoved,   // the stopped runs' temporary files removed
    kInUse,     // another program holds one of the files: a run at work
    kFailed,    // a file could not be looked at, named or removed
  } what = kNothing;
  std::string message;  // what was done, or what failed and why
  int osError = 0;      // for kFailed
};

// Mends the ledger `names` where a run of a command writing it was stopped:
// when it was stopped while naming the files, which were whole and checked
// by then, the rest are named and the ledger is finished; when it was
// stopped before, its temporary files are removed. Temporary files of other
// stopped runs are removed too. Works under exclusive locks on every file
// it touches, and never removes or replaces a file under a ledger's own
// name; the folder is synced after.
MendedLedger mendStoppedRun(const LedgerFileNames& names, FileSeam& seam);

}  // namespace brambledge
