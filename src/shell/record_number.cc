#include "shell/record_number.h"

#include "services/numbers.h"

namespace brambledge {

std::optional<int> recordNumberOf(float typed, int lastRecord) {
  // Ruled out before rounding, so that no value reaches the rounding's
  // overflow stop.
  if (!(typed >= 0.5f && typed < static_cast<float>(lastRecord) + 0.5f)) return std::nullopt;
  return roundToInteger(typed);
}

}  // namespace brambledge
