// A small ledger for the robustness tests: three transactions, three
// accounts and a company record, written into a fresh folder.
#pragma once

#include <map>
#include <string>

#include "support/program_driver.h"

namespace brambledge::testing {

inline std::string smallJournal() {
  return journalRecord("01/03/83", "OPENING CAPITAL", "5000", "10", "20") +
         journalRecord("01/04/83", "CASH SALE", "125.50", "10", "30") +
         journalRecord("01/05/83", "REFUND", "20", "30", "10");
}

inline std::string smallChart() {
  return accountRecord("10", "CASH", "A") + accountRecord("20", "CAPITAL", "C") +
         accountRecord("30", "SALES", "R");
}

inline std::string smallCompany() { return companyRecord("ACME SUPPLY", " 3"); }

// A ledger's three files by name ("L", "LA", "LN") with their bytes.
using LedgerFiles = std::map<std::string, std::string>;

// Writes the small ledger under the base name "L" and returns its files.
inline LedgerFiles writeSmallLedger(const LedgerFolder& folder) {
  const LedgerFiles files = {{"L", smallJournal()}, {"LA", smallChart()}, {"LN", smallCompany()}};
  for (const auto& [name, bytes] : files) folder.write(name, bytes);
  return files;
}

// The three files' bytes as they now are on disk.
inline LedgerFiles ledgerOnDisk(const LedgerFolder& folder) {
  return {{"L", folder.read("L")}, {"LA", folder.read("LA")}, {"LN", folder.read("LN")}};
}

}  // namespace brambledge::testing
