/*
 * Carries out one parsed command on a ledger. The streaming runHistory makes sure the journal is
 * there, then hands the work to one function for each action; the gathering overload runs the same
 * path with a sink that appends to a string. Listing, verifying and giving the head take a shared
 * lock here before they read, while undo and before go to their writers with no lock taken here. A
 * refusal or a failed read travels as a CommandError, which historyFailureStatus turns into an
 * exit status; a difference found by the check is a plain return value.
 */
#include "history_command.h"

#include <fcntl.h>

#include <cerrno>

#include "common/command_error.h"
#include "common/history_check.h"
#include "common/ledger_history_file.h"
#include "history_changes.h"
#include "history_list.h"
#include "services/exit_statuses.h"
#include "shell/history_reader.h"
#include "shell/ledger_layout.h"

namespace brambledge {

namespace {

// The verdict on the ledger's history, its lock held shared while it is
// read; none when it has no history.
std::optional<HistoryVerdict> verdictOf(const LedgerFileNames& names, FileSeam& seam,
                                        const HistoryCheckOptions& options,
                                        const std::string& nothing) {
  LedgerLock lock(LockMode::kShared, seam);
  lockLedger(lock, names, nothing);
  // The verdict is built while `lock` is still in scope; callers print from the returned value
  // once it is gone.
  return verifyLedgerHistory(names, seam, options);
}

int verify(const LedgerFileNames& names, const HistoryOptions& options, FileSeam& seam,
           const HistoryOutput& out) {
  const std::optional<HistoryVerdict> verdict =
      verdictOf(names, seam, {options.expect, std::nullopt}, "nothing is checked");
  if (!verdict) {
    out("\"" + names.journal + "\" has no history yet: nothing to check\n");
    // An expected digest cannot be met by a history that does not exist, so with --expect this
    // counts as a difference; without it the command is done.
    return options.expect ? kHistoryDifferentStatus : kCommandDoneStatus;
  }
  if (verdict->continues) {
    out("the history follows on from change " + std::to_string(verdict->continues->number) +
        " of the ledger it was closed from, whose digest is " + verdict->continues->digest + "\n");
  }
  // Findings are printed before agrees() is asked, because a crash's marks are findings too and
  // can stand beside a verdict that agrees.
  for (const HistoryFinding& finding : verdict->findings) out(finding.text + "\n");
  if (verdict->findingsLeftOut != 0) {
    out("and " + std::to_string(verdict->findingsLeftOut) + " more differences\n");
  }
  if (!verdict->agrees()) return kHistoryDifferentStatus;
  // The entry that starts the history is not a change: 5 entries are 4 changes. The test for 0
  // keeps the unsigned subtraction from wrapping round.
  const std::uint64_t changes = verdict->entries == 0 ? 0 : verdict->entries - 1;
  const bool noted = !verdict->findings.empty();
  out("the history of \"" + names.journal + "\" is whole and its files agree" +
      (noted ? ", the crash's marks above aside" : "") + ": " + std::to_string(changes) +
      " changes" +
      (options.expect
           ? "; change " + std::to_string(options.expect->number) + " has the digest expected"
           : "") +
      "\n");
  return 0;
}

int head(const LedgerFileNames& names, FileSeam& seam, const HistoryOutput& out) {
  const std::optional<HistoryVerdict> verdict = verdictOf(names, seam, {}, "no head is given");
  if (!verdict || !verdict->head) {
    throw refusal("\"" + names.journal + "\" has no history yet: no head is given");
  }
  // The head is meant to be kept and compared later, so none is printed for a history that its
  // files contradict.
  if (!verdict->agrees()) {
    throw refusal("the history of \"" + names.journal +
                  "\" and its files disagree (see --verify): no head is given");
  }
  out(anchorText(*verdict->head) + "\n");
  return 0;
}

int list(const LedgerFileNames& names, const ListFilter& filter, FileSeam& seam,
         const HistoryOutput& out) {
  LedgerLock lock(LockMode::kShared, seam);
  lockLedger(lock, names, "nothing is listed");
  // O_NONBLOCK keeps the open from waiting for a writer if the name belongs to a FIFO, and
  // O_NOCTTY keeps a terminal from becoming the controlling one.
  const int descriptor = retryInterrupted([&] {
    return seam.open(names.history.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  });
  if (descriptor < 0) {
    // No history file is an empty list and status 0 here, where head() refuses.
    if (errno == ENOENT) return 0;
    throw systemFailure(FailureKind::kCannotOpen, names.history, errno);
  }
  HistoryReader reader(seam, descriptor);
  // `out` may throw when the output cannot be written, so the descriptor is closed on that way out
  // as well.
  try {
    while (const std::optional<std::string_view> bytes = reader.next()) {
      const std::optional<HistoryEntry> change = parseEntry(*bytes);
      if (change && isListed(*change, filter)) out(changeLine(*change) + "\n");
    }
  } catch (...) {
    seam.close(descriptor);
    throw;
  }
  // The loop ends alike at the end of the file and at a read error; osError() tells them apart. By
  // then the lines before the error have already gone out.
  const int error = reader.osError();
  seam.close(descriptor);
  if (error != 0) {
    throw systemFailure(FailureKind::kCannotRead, names.history, error);
  }
  return 0;
}

}  // namespace

int historyFailureStatus(const CommandError& error) {
  switch (error.kind()) {
    case FailureKind::kUsage:
      return kCommandUsageStatus;
    case FailureKind::kRefused:
    case FailureKind::kNoLedger:
    case FailureKind::kNotRegularFile:
    case FailureKind::kOneFileTwice:
    case FailureKind::kLedgerInUse:
      return kCommandFailedStatus;
    default:
      return kHistoryUnreadableStatus;
  }
}

int runHistory(const HistoryOptions& options, FileSeam& seam, const HistoryOutput& out) {
  const LedgerFileNames names = fileNamesOf(options.base);
  struct stat status {};
  if (seam.stat(names.journal.c_str(), &status) != 0) {
    throw refusal("there is no ledger \"" + options.base + "\": its journal is not there");
  }
  switch (options.action) {
    case HistoryOptions::Action::kList:
      return list(names, options.filter, seam, out);
    case HistoryOptions::Action::kVerify:
      return verify(names, options, seam, out);
    case HistoryOptions::Action::kHead:
      return head(names, seam, out);
    case HistoryOptions::Action::kUndo:
      out(undoChange(names, options.change, options.force, seam));
      return 0;
    case HistoryOptions::Action::kBefore:
      out(writeLedgerBefore(names, options.change, options.newBase, seam));
      return 0;
  }
  // Each of the five actions returns inside the switch, so this serves only a value outside the
  // enumeration.
  return 0;
}

HistoryResult runHistory(const HistoryOptions& options, FileSeam& seam) {
  HistoryResult result;
  result.status = runHistory(options, seam, [&](std::string_view text) { result.text += text; });
  return result;
}

}  // namespace brambledge
