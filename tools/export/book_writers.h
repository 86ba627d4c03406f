// The exported books as text in each format. Pure functions: the whole text
// is returned, nothing is written anywhere.
#pragma once

#include <string>
#include <string_view>

#include "exported_books.h"

namespace brambledge {

// The commodity of every amount where the format wants one (beancount).
inline constexpr std::string_view kCommodity = "USD";

// A journal that ledger and hledger read: a heading comment naming the
// ledger and the company, one account directive per account, then one
// transaction per journal record, "DATE (NUMBER) DESCRIPTION" and its debit
// posting (+amount) and credit posting (-amount). The notes stand in
// comments: an account's on the line before its directive, a transaction's
// on the lines under its first line, a posting's beside it. A ";" in a
// description, which hledger would take for the start of a comment, is
// written as ",", and the description as typed goes in a note.
std::string ledgerJournal(const ExportedBooks& books, std::string_view baseName);

// A beancount file: the company name as its title, every account opened on
// the earliest transaction date with its name as stored in the metadata
// "name", then one transaction per journal record flagged "*", with its
// number in the metadata "code" and the same comments as the ledger journal.
std::string beancountFile(const ExportedBooks& books, std::string_view baseName);

// RFC 4180 CSV, lines ended by CR LF: a header row, then one row per
// transaction: number, date as typed, date as read (the date put in its
// place when it cannot be read), description, amount, debit account, credit
// account (ledger names) and comment (the transaction's and postings' notes,
// joined by "; "). A field holding a comma, a double quote or a line end is
// quoted, with its double quotes doubled.
std::string csvTable(const ExportedBooks& books);

}  // namespace brambledge
