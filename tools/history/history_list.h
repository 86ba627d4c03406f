// brambledge-history without --verify, --undo or --before: every change,
// oldest first, one line each in the ledger's own terms.
#pragma once

#include <optional>
#include <string>

#include "shell/history_entry.h"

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

// Whether the filter lets the entry through: a change, never the start.
bool isListed(const HistoryEntry& change, const ListFilter& filter);

}  // namespace brambledge
