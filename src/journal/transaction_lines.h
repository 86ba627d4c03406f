// What journal entry and journal correction share: a screen line of a label
// with the values it names, the amount check both apply to what is typed
// (and correction's account number check), and the store of the transaction
// into the journal record buffer.
#pragma once

#include <initializer_list>
#include <string_view>

#include "services/console.h"
#include "shell/ledger.h"

namespace brambledge {

// One screen statement: the items directly one after another, the last one
// ending the line. Each item keeps the console's fit rule.
void showItems(Console& console, std::initializer_list<std::string_view> items);

// Shown when an amount is refused by amountBeyondRange.
inline constexpr std::string_view kAmountTooLargeMessage = "AMOUNT TOO LARGE.  TRY AGAIN";

// True when the amount, as far as the journal's amount field holds it, reads
// as a number beyond the number range (1E99, or &H with more than 16 bits).
// Such a text would stop every listing and report with "Overflow"; any other
// text, numeric or not, is a valid amount.
bool amountBeyondRange(std::string_view amountText);

// Shown when an account number is refused by accountNumberBeyondRange.
inline constexpr std::string_view kAccountNumberTooLargeMessage =
    "ACCOUNT NUMBER TOO LARGE.  TRY AGAIN";

// True when the account number text reads as a number beyond the number
// range (1E39, &H1FFFF, 40 digits). The account-name lookup converts the
// whole text as typed, so such a text would stop the program with
// "Overflow" before it is stored.
bool accountNumberBeyondRange(std::string_view accountText);

// Stores the working date and the working description, amount and account
// numbers left-justified into the journal record buffer, each cut to its
// field; the other bytes of the buffer stay. Writes nothing to the file.
void storeTransaction(Ledger& ledger);

}  // namespace brambledge
