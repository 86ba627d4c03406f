#include "amount_value.h"

#include "services/numbers.h"

namespace brambledge {

std::optional<double> amountValue(const Books& books, std::size_t index) {
  // The text-to-number rule, as amountOf reads the amount, without its stop.
  const NumberScan scan = scanNumber(books.journal[index].amount);
  if (scan.overflow) return std::nullopt;
  return scan.value;
}

}  // namespace brambledge
