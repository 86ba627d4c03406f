#include "shell/account_type.h"

namespace brambledge {

std::optional<AccountType> accountTypeOf(std::string_view field) {
  if (field == "A") return AccountType::kAsset;
  if (field == "L") return AccountType::kLiability;
  if (field == "C") return AccountType::kCapital;
  if (field == "R") return AccountType::kRevenue;
  if (field == "E") return AccountType::kExpense;
  return std::nullopt;
}

}  // namespace brambledge
