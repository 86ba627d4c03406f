// The exported books as text in each format. Pure functions: the whole text
// is returned, nothing is written anywhere. Every amount is in `commodity`,
// which each format declares to show with two decimals, as the program's
// reports do; the amounts themselves keep every decimal the program sums.
#pragma once

#include <string>
#include <string_view>

#include "common/exported_books.h"

namespace brambledge {

// A journal that ledger and hledger read: a heading comment naming the
// ledger and the company, the commodity directive with its display format,
// one account directive per account, then one
// transaction per journal record, "DATE (NUMBER) DESCRIPTION" and its debit
// posting (+amount) and credit posting (-amount). The notes stand in
// comments: an account's on the line before its directive, a transaction's
// on the lines under its first line, a posting's beside it. A ";" in a
// description, which hledger would take for the start of a comment, is
// written as ",", and the description as typed goes in a note.
std::string ledgerJournal(const ExportedBooks& books, std::string_view baseName,
                          std::string_view commodity);

// A beancount file: the company name as its title, every account opened on
// the earliest transaction date with its name as stored in the metadata
// "name", then one transaction per journal record flagged "*", with its
// number in the metadata "code" and the same comments as the ledger journal.
// Throws CommandError naming the transaction when an amount needs more than
// the 28 digits that beancount's arithmetic holds exactly.
std::string beancountFile(const ExportedBooks& books, std::string_view baseName,
                          std::string_view commodity);

// RFC 4180 CSV, lines ended by CR LF: a header row, then one row per
// transaction: number, date as typed, date as read (the date put in its
// place when it cannot be read), description, amount, commodity, the debit
// account's number and name, the credit account's number and name (see
// accountNumberText; the name as stored, empty for an account the chart
// lacks) and comment (the transaction's and postings' notes, joined by
// "; "). A field holding a comma, a double quote or a line end is quoted,
// with its double quotes doubled.
std::string csvTable(const ExportedBooks& books, std::string_view commodity);

}  // namespace brambledge
