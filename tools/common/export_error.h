// The errors brambledge-export hands back: a refusal or a failure, told to
// the user as one line on standard error, and the dates it cannot read, told
// as one line for each transaction.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace brambledge {

class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Transactions whose dates cannot be read, when no date is to be put in
// their place: nothing is exported.
class UnreadableDates : public ExportError {
 public:
  explicit UnreadableDates(std::vector<std::string> transactions)
      : ExportError("the dates of " + std::to_string(transactions.size()) +
                    (transactions.size() == 1 ? " transaction" : " transactions") +
                    " cannot be read, so nothing was exported (--replace-unreadable-dates gives "
                    "each the date of the transaction before it)"),
        transactions_(std::move(transactions)) {}

  // One line for each, without a line end: "transaction 5: the date
  // "25/12/84" cannot be read".
  const std::vector<std::string>& transactions() const { return transactions_; }

 private:
  std::vector<std::string> transactions_;
};

}  // namespace brambledge
