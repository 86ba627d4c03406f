// One finding of brambledge-check: where in a ledger it stands and what it
// is, shown as the line "BASE: WHERE: WHAT".
#pragma once

#include <string>

namespace brambledge {

struct Finding {
  // "transaction 3", "account record 7", "company record", "history" or
  // "files".
  std::string where;
  std::string what;  // one sentence, the record's own text quoted where it helps
  // A crash's mark in the history (brambledge-history --verify's notes):
  // shown, counted apart, and no finding for the exit status.
  bool note = false;
  friend bool operator==(const Finding&, const Finding&) = default;
};

}  // namespace brambledge
