// Ledgers written byte by byte for brambledge-check's tests: records as
// the program stores them, and one ledger with every finding planted.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "shell/history_entry.h"
#include "support/program_driver.h"

namespace brambledge::testing {

// A record as the program stores it: the fields padded with blanks to
// their widths, then zero bytes to 128.
inline std::string record(const std::vector<std::pair<std::string, std::size_t>>& fields) {
  std::string bytes;
  for (const auto& [text, width] : fields) {
    bytes += text.substr(0, width);
    bytes.append(width - std::min(width, text.size()), ' ');
  }
  bytes.resize(128, '\0');
  return bytes;
}

inline std::string transaction(const std::string& date, const std::string& description,
                               const std::string& amount, const std::string& debit,
                               const std::string& credit) {
  return record({{date, 8}, {description, 20}, {amount, 10}, {debit, 2}, {credit, 2}});
}

inline std::string account(const std::string& number, const std::string& name,
                           const std::string& type) {
  return record({{number, 2}, {name, 20}, {type, 1}});
}

inline std::string company(const std::string& name, const std::string& lastTransaction) {
  return record({{name, 40}, {lastTransaction, 4}});
}

// A small chart with one account of each type.
inline std::string plainChart() {
  return account("1", "CASH", "A") + account("20", "LOAN", "L") + account("30", "CAPITAL", "C") +
         account("40", "SALES", "R") + account("50", "RENT", "E");
}

// Every finding, each planted in a record of its own.
inline void writePlantedLedger(const LedgerFolder& folder) {
  const std::string firstTransaction =
      transaction("01/03/83", "OWNER INVESTMENT", "1000.00", "1", "30");
  folder.write("BAD", firstTransaction +
                          transaction("01/04/83", "SALE ON ACCOUNT", "100.00", "9", "40") +
                          transaction("01/05/83", "CASH SALE", "$300", "1", "40") +
                          transaction("01/06/83", "CASH SALE", "12.5O", "1", "40") +
                          transaction("01/07/83", "HUGE SALE", "1E39", "1", "40") +
                          transaction("02/30/83", "RENT", "10.00", "50", "1") +
                          transaction("1/1/2070", "RENT", "10.00", "50", "1") +
                          transaction("01/08/83", "COFFEE\a", "5.00", "50", "1") +
                          transaction("01/09/83", "OLD ASSET", "7.00", "-5", "1") +
                          transaction("01/10/83", "STAMPS", "3.00", "50", "1X") +
                          firstTransaction.substr(0, 57));
  folder.write("BADA", plainChart() + account("60", "SUPPLIES", "E") +
                           account("60", "SUPPLIES AGAIN", "E") + account("-5", "OLD ASSETS", "A") +
                           account("70", "MISC", "X") + account("80", "PET\001TY CASH", "A") +
                           account("AB", "ODD", "E"));
  folder.write("BADN", company("GARDEN SHOP", " 11 "));
  folder.write("BAD.history.txt", std::string(kHistoryEntryLength, 'X'));
  folder.write("BAD~QWERTA", "");
  folder.write("BAD~import~a1B2c3", "");
}

}  // namespace brambledge::testing
