// A transaction as a file to import gives it, before it is put in the
// program's record form: its place in the file, what names its source, and
// its date, description, amount and two accounts as the file has them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/ledger_date.h"

namespace brambledge {

// An account as the file names it.
struct AccountName {
  enum class Kind {
    kNumber,       // an account number (a bank statement's rules)
    kJournalName,  // a journal's account name, "Assets:01 CASH" or "expenses:food"
    kLearned,      // none given: the account is learned from the books
  };
  Kind kind = Kind::kLearned;
  std::string text;
};

// A journal's assertion of an account's balance after its posting.
struct BalanceAssertion {
  AccountName account;
  double balance = 0;  // debits minus credits
  std::string text;    // as written
  int line = 0;
};

struct SourceRow {
  std::string file;  // as named on the command line
  int line = 0;      // the line it starts on, from 1
  // The SHA-256 that names the row in its source: of its text and of how
  // many rows of the same text came before it in the file. The same row of
  // two overlapping statements has the same digest.
  std::string source;
  // Why the file's reader refuses the row; empty when it is read.
  std::string refusal;
  // Why the rules leave the row out (skip, end); empty when they do not.
  std::string leftOut;
  CalendarDate date;
  std::string description;  // UTF-8
  // The amount, not negative, as plain decimals ("1234.5") for the program's
  // text-to-number rule.
  std::string amount;
  AccountName debit, credit;
  std::vector<BalanceAssertion> assertions;
  // A statement's balance after the row, when it gives one.
  std::optional<double> balance;
};

}  // namespace brambledge
