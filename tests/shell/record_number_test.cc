// The typed number that selects a record, the rule the journal correction
// and the account change share.
#include "shell/record_number.h"

#include <gtest/gtest.h>

#include <optional>

namespace brambledge {
namespace {

TEST(RecordNumberOf, RoundsHalvesAwayFromZeroAndKeepsToTheRecords) {
  struct Case {
    float typed;
    int lastRecord;
    std::optional<int> number;
  };
  const Case cases[] = {
      {1, 5, 1},
      {5, 5, 5},
      {2.5f, 5, 3},
      {0.5f, 5, 1},
      {5.49f, 5, 5},
      {5.5f, 5, {}},
      {0.49f, 5, {}},
      {0, 5, {}},
      {-1, 5, {}},
      {-0.5f, 5, {}},
      {1, 0, {}},
      {100.4f, 100, 100},
      {1e30f, 100, {}},
      {-1e30f, 100, {}},
      {32766, 32766, 32766},
      {32766.5f, 32766, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recordNumberOf(c.typed, c.lastRecord), c.number)
        << c.typed << " of " << c.lastRecord << " records";
  }
}

}  // namespace
}  // namespace brambledge
