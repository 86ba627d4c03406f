// The program's exit statuses, in one table: how a script tells the ways a
// run ends apart.
#pragma once

namespace brambledge {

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

}  // namespace brambledge
