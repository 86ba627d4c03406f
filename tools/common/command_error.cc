/*
 * Turns a Failure into the line a command prints and the status it ends with. rowOf finds the
 * kind's row in the table; failureText takes the row's wording, has filledIn put in the names and
 * the reason, and adds any detail after a semicolon, while exitStatusOf reads the status from the
 * same row. CommandError builds its text once, on construction, so what() just hands back a stored
 * string. The functions at the end differ in which fields of Failure they fill.
 */
#include "common/command_error.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "common/output_text.h"
#include "services/exit_statuses.h"
#include "services/fatal.h"

namespace brambledge {
namespace {

// Each kind's wording and exit status. In a wording, LEDGER and FILE stand
// for the quoted ledger and file, REASON for the system's or the program's
// reason, DETAIL for the failure's own sentence.
struct FailureRow {
  FailureKind kind;
  const char* wording;
  int exitStatus;
};

// A new FailureKind needs a row here. filledIn replaces the capital words wherever they stand in a
// wording, so a wording can't use them in another sense. The kRefused row has to stay second,
// since rowOf falls back on index 1.
constexpr FailureRow kFailureTable[] = {
    {FailureKind::kUsage, "DETAIL", kCommandUsageStatus},
    {FailureKind::kRefused, "DETAIL", kCommandFailedStatus},
    {FailureKind::kNoLedger, "no ledger LEDGER: the file FILE is missing", kCommandFailedStatus},
    {FailureKind::kNotRegularFile, "no ledger LEDGER: FILE is not a regular file",
     kCommandFailedStatus},
    {FailureKind::kOneFileTwice, "two files of the ledger LEDGER are one disk file, FILE",
     kCommandFailedStatus},
    {FailureKind::kLedgerInUse,
     "the ledger LEDGER is open in Brambledge: try again once the program has ended",
     kCommandFailedStatus},
    {FailureKind::kLedgerUnreadable, "cannot read the ledger LEDGER: REASON", kCommandFailedStatus},
    {FailureKind::kNewLedgerUnwritten, "cannot write the new ledger LEDGER: REASON",
     kCommandFailedStatus},
    {FailureKind::kLedgerUnwritten, "cannot write the ledger LEDGER: REASON", kCommandFailedStatus},
    {FailureKind::kLedgerFilesUnknown,
     "cannot tell whether the files of LEDGER are another ledger's: REASON", kCommandFailedStatus},
    {FailureKind::kKeptFileUnknown, "cannot tell whether FILE is a file of a ledger: REASON",
     kCommandFailedStatus},
    {FailureKind::kCannotOpen, "cannot open FILE: REASON", kCommandFailedStatus},
    {FailureKind::kCannotRead, "cannot read FILE: REASON", kCommandFailedStatus},
    {FailureKind::kCannotWrite, "cannot write FILE: REASON", kCommandFailedStatus},
    {FailureKind::kCannotLock, "cannot lock FILE: REASON", kCommandFailedStatus},
    {FailureKind::kCannotExamine, "cannot examine FILE: REASON", kCommandFailedStatus},
    {FailureKind::kCannotName, "cannot name the file FILE: REASON", kCommandFailedStatus},
    {FailureKind::kCannotRemove, "cannot remove FILE: REASON", kCommandFailedStatus},
    {FailureKind::kCannotSyncFolder, "cannot sync the folder of FILE: REASON",
     kCommandFailedStatus},
    {FailureKind::kCannotListFolder, "cannot list FILE: REASON", kCommandFailedStatus},
    {FailureKind::kCannotEmpty, "cannot empty FILE: REASON", kCommandFailedStatus},
};

const FailureRow& rowOf(FailureKind kind) {
  for (const FailureRow& row : kFailureTable) {
    if (row.kind == kind) return row;
  }
  // Index 1 is the kRefused row: a kind without a row would show its detail alone and end with
  // kCommandFailedStatus.
  return kFailureTable[1];  // every kind has its row: see the table's test
}

// The program's own reason wins over errno. With neither, the result is empty, which filledIn
// takes as the sign to drop the colon as well. strerror's text is copied into the returned string
// at once, so a later call can't change it.
std::string reasonOf(const Failure& failure) {
  if (!failure.programReason.empty()) return failure.programReason;
  return failure.osError != 0 ? std::strerror(failure.osError) : "";
}

// The wording with its words filled in, in one pass, so that a name or a
// sentence that holds one of the words is taken as it is. A failure
// without a reason drops ": REASON"; standard output and the working
// folder, which have no name, are said so.
std::string filledIn(std::string_view wording, const Failure& failure) {
  const std::string reason = reasonOf(failure);
  std::string file = quotedName(failure.file);
  // The replacement carries its own "to", so that "cannot write FILE" reads "cannot write to
  // standard output".
  if (failure.file.empty() && failure.kind == FailureKind::kCannotWrite)
    file = "to standard output";
  if (failure.file.empty() && failure.kind == FailureKind::kCannotListFolder) {
    file = "the working folder";
  }
  // The colon and space belong to the first key, so they go when the reason is empty: "cannot read
  // FILE: REASON" with osError 0 ends after the quoted name. No key is the start of another, so
  // their order here doesn't matter.
  const std::pair<std::string_view, std::string> words[] = {
      {": REASON", reason.empty() ? "" : ": " + reason},
      {"DETAIL", failure.detail},
      {"LEDGER", quotedName(failure.ledger)},
      {"FILE", file}};
  std::string text;
  // Each turn takes either a whole key or one character off the front of the wording, so the loop
  // ends. Values go to text and are not scanned again: a file named "LEDGER" stays as it is.
  while (!wording.empty()) {
    bool filled = false;
    for (const auto& [word, value] : words) {
      if (wording.starts_with(word)) {
        text += value;
        wording.remove_prefix(word.size());
        filled = true;
        break;
      }
    }
    if (!filled) {
      text += wording.front();
      wording.remove_prefix(1);
    }
  }
  return text;
}

}  // namespace

std::string failureText(const Failure& failure) {
  std::string text = filledIn(rowOf(failure.kind).wording, failure);
  // For these two kinds the wording is DETAIL itself, so adding the detail again would print the
  // sentence twice.
  const bool ownSentence =
      failure.kind == FailureKind::kUsage || failure.kind == FailureKind::kRefused;
  if (!ownSentence && !failure.detail.empty()) text += "; " + failure.detail;
  return text;
}

int exitStatusOf(FailureKind kind) { return rowOf(kind).exitStatus; }

// failure_ is declared before text_ and so is initialised first; text_ is built from the member
// because the parameter has already been moved from.
CommandError::CommandError(Failure failure)
    : failure_(std::move(failure)), text_(failureText(failure_)) {}

CommandError refusal(std::string sentence) {
  return CommandError(Failure{.kind = FailureKind::kRefused, .detail = std::move(sentence)});
}

CommandError systemFailure(FailureKind kind, std::string file, int osError, std::string detail) {
  return CommandError(Failure{
      .kind = kind, .file = std::move(file), .osError = osError, .detail = std::move(detail)});
}

CommandError lockFailure(const LedgerLock& lock, LedgerLock::Result result,
                         const std::string& ledger, std::string detail) {
  // All the results fill the same fields, and the kind's wording decides which are shown:
  // kLedgerInUse, for one, prints neither the file nor the reason.
  const auto failure = [&](FailureKind kind) {
    return CommandError(Failure{.kind = kind,
                                .ledger = ledger,
                                .file = lock.failedFile(),
                                .osError = lock.osError(),
                                .detail = detail});
  };
  switch (result) {
    case LedgerLock::Result::kInUse:
      return failure(FailureKind::kLedgerInUse);
    case LedgerLock::Result::kMissing:
      return failure(FailureKind::kNoLedger);
    case LedgerLock::Result::kNotRegular:
      return failure(FailureKind::kNotRegularFile);
    case LedgerLock::Result::kOneFileTwice:
      return failure(FailureKind::kOneFileTwice);
    case LedgerLock::Result::kCannotOpen:
      return failure(FailureKind::kCannotOpen);
    // kHeld is no failure and shouldn't reach this function; it is listed with kCannotLock so that
    // the switch names it.
    case LedgerLock::Result::kHeld:
    case LedgerLock::Result::kCannotLock:
      break;
  }
  return failure(FailureKind::kCannotLock);
}

// osError stays 0 here; the stop's report line goes into programReason, which reasonOf looks at
// first.
CommandError ledgerUnreadable(const std::string& ledger, const ProgramStop& stop) {
  return CommandError(Failure{.kind = FailureKind::kLedgerUnreadable,
                              .ledger = ledger,
                              .programReason = stop.reportLine()});
}

}  // namespace brambledge
