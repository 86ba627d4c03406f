// The five account types, the one letter a chart record's type field holds
// (kAccountTypeField, ledger_layout.h).
#pragma once

#include <optional>
#include <string_view>

namespace brambledge {

enum class AccountType { kAsset, kLiability, kCapital, kRevenue, kExpense };

// The type a stored or typed type field names: exactly "A", "L", "C", "R"
// or "E", upper case and without blanks. nullopt for anything else, which
// establishing an account refuses and which no report lists.
std::optional<AccountType> accountTypeOf(std::string_view field);

}  // namespace brambledge
