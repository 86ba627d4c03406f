// brambledge-history without --verify, --undo or --before: every change,
// oldest first, one line each in the ledger's own terms.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/ledger_history_file.h"

namespace brambledge {

// Which changes are listed: all of them, or those of one transaction, of
// one account (by sequence number), or made on or after a day.
struct ListFilter {
  std::optional<int> transaction;
  std::optional<int> account;
  std::optional<std::string> since;  // YYYY-MM-DD
};

// One line, without its line end:
//   14  2026-12-26 10:14  journal correction  transaction 5  AMOUNT 125.50 -> 999.99
std::string changeLine(const HistoryEntry& change);

// The lines of the changes the filter lets through.
std::vector<std::string> listChanges(const std::vector<HistoryEntry>& changes,
                                     const ListFilter& filter);

}  // namespace brambledge
