// The names the accounts go by in the exported books: a top level for the
// account type, then the account number (two digits) and the account's name.
//
//   type  ledger and hledger           beancount
//   A     Assets:10 CASH IN BANK       Assets:10-CASH-IN-BANK
//   L     Liabilities:...              Liabilities:...
//   C     Equity:...                   Equity:...
//   R     Revenue:...                  Income:...
//   E     Expenses:...                 Expenses:...
//   none  Unknown:07                   Equity:Unknown:07
//
// The same books give the same names on every export. Two accounts that
// would get the same name (the same number and name, entered twice) are told
// apart by the later one's sequence number: "... seq 12", "...-Seq12".
#pragma once

#include <string>
#include <vector>

#include "common/exported_books.h"

namespace brambledge {

// An account number as the names and the CSV show it: at least two digits,
// a negative number with its sign: 5 -> "05", -5 -> "-05", 110 -> "110".
std::string accountNumberText(int number);

// For ledger and hledger: the name as stored, each byte its PC glyph (so no
// control character), the no-break blank (byte 255) a blank like byte 0 and
// 32, the blanks at either end dropped and every run of them made one blank
// (two blanks, and hledger counts the no-break one, end the account name in
// a posting), and ":" made "-" (":" would start a level).
// One name per account, in the order of the accounts.
std::vector<std::string> ledgerAccountNames(const std::vector<BookAccount>& accounts);

// For beancount, whose account names take only letters, digits and dashes
// and no other top level than the five: the name's letters and digits, every
// other run of characters one "-"; the accounts of no type under
// "Equity:Unknown"; a negative number as "Minus05". The name as stored goes
// with the account's declaration, see the beancount writer.
std::vector<std::string> beancountAccountNames(const std::vector<BookAccount>& accounts);

}  // namespace brambledge
