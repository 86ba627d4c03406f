// The readable source of a sample ledger: the company name, the chart of
// accounts and the journal as lines of text, read into plain values and
// checked against the limits of the ledger's record layouts.
//
// The form, one entry a line, fields separated by "|" with the blanks around
// each field dropped; blank lines and lines starting with "#" are ignored:
//
//   company: NAME
//   account: NUMBER | NAME | TYPE
//   transaction: DATE | DESCRIPTION | AMOUNT | DEBIT ACCOUNT | CREDIT ACCOUNT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brambledge::sample {

struct SampleAccount {
  std::string number;
  std::string name;
  std::string type;
};

struct SampleTransaction {
  std::string date;
  std::string description;
  std::string amount;
  std::string debitAccount;
  std::string creditAccount;
};

struct SampleLedger {
  std::string companyName;
  std::vector<SampleAccount> accounts;          // in sequence order from 1
  std::vector<SampleTransaction> transactions;  // in transaction order from 1
};

struct SampleSource {
  SampleLedger ledger;
  // "line N: what is wrong", in line order, then "no company line" when
  // there is none; empty when the source is sound.
  std::vector<std::string> errors;
};

// Reads the source. A sound source has one company line; at most 100
// accounts, each a number of one or two digits that no other account has, a
// name, and one of the type letters A, L, C, R, E; at most 999 transactions,
// each with a date, a description, an amount that reads wholly as a number,
// and debit and credit accounts of the chart (matched by value, so 5 and 05
// are one account); every text within its field's width. Whatever breaks
// these rules is an error, and reading goes on to report the rest.
SampleSource readSampleSource(std::string_view text);

}  // namespace brambledge::sample
