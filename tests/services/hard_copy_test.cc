/*
 * Runs three rules that judge a typed answer over one shared table. Each rule compares the whole
 * answer, case included: "y", "YES" and "Y " count as neither "Y" nor "N", so they fall to each
 * rule's default.
 */
#include "services/hard_copy.h"

#include <gtest/gtest.h>

#include <string>

namespace brambledge {
namespace {

TEST(HardCopy, EachRuleTakesOnlyItsExactLetter) {
  const struct {
    const char* answer;
    bool unlessNo;
    bool onlyOnYes;
    bool leaves;
  } cases[] = {
      {"Y", true, true, false},   {"N", false, false, false},  {"E", true, false, true},
      {"", true, false, false},   {"y", true, false, false},   {"n", true, false, false},
      {"e", true, false, false},  {"YES", true, false, false}, {"NO", true, false, false},
      {"Y ", true, false, false},
  };
  for (const auto& c : cases) {
    // The quotes make the empty answer and the trailing blank of "Y " visible in a failure
    // message.
    SCOPED_TRACE(std::string("\"") + c.answer + "\"");
    EXPECT_EQ(printsUnlessNo(c.answer), c.unlessNo);
    EXPECT_EQ(printsOnlyOnYes(c.answer), c.onlyOnYes);
    EXPECT_EQ(leavesWithoutListing(c.answer), c.leaves);
  }
}

}  // namespace
}  // namespace brambledge
