// The amount texts an opening transaction carries for a balance.
#pragma once

#include <string>
#include <vector>

namespace brambledge {

// The magnitude of a balance as amount texts for the journal's 10-character
// amount field, highest first, whose values sum exactly to the amount
// carried; empty for a balance that is zero as carried.
//
// The amount carried is the balance in exact cents: rounded at the cent
// where that drops no more than binary sums leave in the last digits
// (0.1 + 0.2), otherwise at the first place down to 10^-7 that does, so
// that digits typed beyond the cent stay (100.005, 100000000000.125). It
// is written with at least two decimals, "1500.00", "100.005".
// When that does not fit the field, the cents and the lowest units go into
// one piece ("2345678.90") and the units above into whole pieces
// ("10000000", or "1234567E7" where zeros would not fit), each read back
// exactly by the text-to-number rule. A whole amount whose digits fit the
// field in that exponent form is not split ("170141E33").
std::vector<std::string> amountPieces(double balance);

// The amount carried for a value, with its sign, in one text however long:
// "-1950.00", "12345678.90", "0.00". For the figures shown beside them.
std::string carriedAmountText(double value);

}  // namespace brambledge
