#include "services/fatal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace brambledge {
namespace {

TEST(FatalTest, EveryMessageHasItsExactText) {
  struct Case {
    int errorNumber;
    std::string_view text;
  };
  const Case cases[] = {
      {5, "Illegal function call"}, {6, "Overflow"},          {7, "Out of memory"},
      {11, "Division by zero"},     {13, "Type mismatch"},    {14, "Out of string space"},
      {24, "Device Timeout"},       {25, "Device Fault"},     {27, "Out of Paper"},
      {51, "Internal error"},       {52, "Bad file number"},  {53, "File not found"},
      {55, "File already open"},    {57, "Device I/O Error"}, {61, "Disk full"},
      {63, "Bad record number"},    {67, "Too many files"},   {68, "Device Unavailable"},
      {70, "Disk Write Protect"},   {71, "Disk not Ready"},   {72, "Disk Media Error"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorMessage(c.errorNumber), c.text) << c.errorNumber;
}

TEST(FatalTest, NumbersWithoutAMessageAreUnprintable) {
  for (const int errorNumber : {-1, 0, 1, 12, 56, 73, 255, 100000}) {
    EXPECT_EQ(errorMessage(errorNumber), "Unprintable error") << errorNumber;
  }
}

TEST(FatalTest, LocationIsTheSourceFileCodeAndTheLineInUpperCaseHex) {
  // FNV-1a of "a" is E40C292C, folded to E40C ^ 292C.
  EXPECT_EQ(locationText(CallSite("a", 31)), "CD20:001F");
  EXPECT_EQ(locationText(CallSite("/build/src/shell/a", 31)), "CD20:001F");
  EXPECT_EQ(locationText(CallSite("a", 0xABCD)), "CD20:ABCD");
  EXPECT_NE(locationText(CallSite("record_file.cc", 1)).substr(0, 4),
            locationText(CallSite("console.cc", 1)).substr(0, 4));
}

TEST(FatalTest, FatalErrorStopsWithTheMessageAtTheCallersLocation) {
  const unsigned callLine = __LINE__ + 2;
  try {
    fatalError(kDiskFull);
    FAIL() << "fatalError returned";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.kind(), ProgramStop::Kind::kFatal);
    EXPECT_EQ(stop.errorNumber(), kDiskFull);
    EXPECT_EQ(stop.location(), locationText(CallSite(__FILE__, callLine)));
    EXPECT_EQ(stop.screenText(), "\nDisk full at address " + stop.location() + "\n\n");
    EXPECT_STREQ(stop.what(), "Disk full");
    EXPECT_EQ(stop.exitStatus(), 1);
  }
}

TEST(FatalTest, UnknownNumberStopsAsUnprintableError) {
  const ProgramStop stop = ProgramStop::fatal(200, CallSite("a", 2));
  EXPECT_EQ(stop.screenText(), "\nUnprintable error at address CD20:0002\n\n");
}

TEST(FatalTest, NormalEndAndBreak) {
  try {
    endProgram();
    FAIL() << "endProgram returned";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.kind(), ProgramStop::Kind::kNormal);
    EXPECT_EQ(stop.screenText(), "\n");
    EXPECT_EQ(stop.exitStatus(), 0);
  }
  const ProgramStop breakStop = ProgramStop::breakRequest();
  EXPECT_EQ(breakStop.screenText(), "\n*Break*\n");
  EXPECT_EQ(breakStop.exitStatus(), 1);
}

}  // namespace
}  // namespace brambledge
