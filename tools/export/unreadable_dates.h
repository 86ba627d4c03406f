// Transactions whose dates cannot be read, when no date is to be put in
// their place: nothing is exported.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/command_error.h"

namespace brambledge {

class UnreadableDates : public CommandError {
 public:
  explicit UnreadableDates(std::vector<std::string> transactions)
      : CommandError(Failure{
            .kind = FailureKind::kRefused,
            .detail = "the dates of " + std::to_string(transactions.size()) +
                      (transactions.size() == 1 ? " transaction" : " transactions") +
                      " cannot be read, so nothing was exported (--replace-unreadable-dates gives "
                      "each the date of the transaction before it)"}),
        transactions_(std::move(transactions)) {}

  // One line for each, without a line end: "transaction 5: the date
  // "25/12/84" cannot be read".
  const std::vector<std::string>& transactions() const { return transactions_; }

 private:
  std::vector<std::string> transactions_;
};

}  // namespace brambledge
