// The answer to a listing's hard-copy question and what each listing makes
// of it. Answers are compared exactly: "y", "n" and the empty answer are
// answers of their own, never "Y" or "N".
#pragma once

#include <string_view>

namespace brambledge {

// The general journal, the account activity report and the accounts
// summary print unless the answer is exactly "N": the empty answer prints.
inline bool printsUnlessNo(std::string_view answer) { return answer != "N"; }

// The code of accounts listing and the income statement with the balance
// sheet print only for exactly "Y": the empty answer keeps the printer
// silent.
inline bool printsOnlyOnYes(std::string_view answer) { return answer == "Y"; }

// The general journal's "E": back to the menu, nothing listed.
inline bool leavesWithoutListing(std::string_view answer) { return answer == "E"; }

}  // namespace brambledge
