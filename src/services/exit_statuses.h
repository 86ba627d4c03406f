// The exit statuses of the program and of its companion commands, in one
// table: how a script tells the ways a run ends apart.
#pragma once

namespace brambledge {

// The program's.
// Choice 10, and --help or --version answered.
inline constexpr int kNormalEndStatus = 0;
// A numbered fatal error, or a terminal the program cannot drive.
inline constexpr int kFatalStopStatus = 1;
// An argument the program does not take.
inline constexpr int kUsageErrorStatus = 2;
// A ledger refused: its base name, or its lock held by another program.
inline constexpr int kLedgerRefusedStatus = 3;
// An error inside the program that none of its own stops covers (the
// status sysexits.h calls EX_SOFTWARE).
inline constexpr int kUnexpectedErrorStatus = 70;
// A break: Ctrl-C, a stop signal, or the end of the keys on a pipe. 128 and
// SIGINT's number, what shells report after Ctrl-C.
inline constexpr int kBreakStatus = 130;

// The companion commands' (tools/): each failure's status is given by its
// kind (tools/common/command_error.cc), and an ending signal's is 128 and
// the signal's number, as for the program.
// Done: what was asked is done, or --help or --version answered.
inline constexpr int kCommandDoneStatus = 0;
// Refused or failed, with one line on standard error saying why.
inline constexpr int kCommandFailedStatus = 1;
// The command line is wrong.
inline constexpr int kCommandUsageStatus = 2;

// brambledge-check's, where a finding is not a failure: nothing found
// (kCommandDoneStatus), something found, a ledger it could not check.
inline constexpr int kCheckFoundStatus = 1;
inline constexpr int kCheckNotCheckedStatus = 3;

// brambledge-history's, where a difference is not a failure: --verify found
// one (or --expect does not hold), and a file of the ledger could not be
// read or written, so that nothing was checked or done. Its refusals are
// kCommandFailedStatus.
inline constexpr int kHistoryDifferentStatus = 1;
inline constexpr int kHistoryUnreadableStatus = 3;

}  // namespace brambledge
