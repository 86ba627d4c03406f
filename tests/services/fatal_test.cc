/*
 * Checks how the program's stops are numbered, worded and placed. Some tests catch the ProgramStop
 * thrown by fatalError, fatalOsError and endProgram; others build one directly through its factory
 * functions. Either way they read back the screen text, the report line, the location or the exit
 * status. Most of them pass an explicit CallSite, so the expected location stays the same when
 * lines of this file move.
 */
#include "services/fatal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "services/os_errors.h"

namespace brambledge {
namespace {

// Every number from 0 to 99 with the message it prints: the numbers without
// one print "Unprintable error" and are left out here.
TEST(FatalTest, TheNumberedMessagesAndNoOthers) {
  std::string messages;
  for (int errorNumber = 0; errorNumber < 100; ++errorNumber) {
    const std::string_view text = errorMessage(errorNumber);
    // All the texts are gathered into one string, so a message that is missing, added, reworded or
    // moved to another number shows up in a single comparison.
    if (text != "Unprintable error")
      messages += std::to_string(errorNumber) + " " + std::string(text) + "\n";
  }
  EXPECT_EQ(messages,
            "5 Illegal function call\n"
            "6 Overflow\n"
            "7 Out of memory\n"
            "11 Division by zero\n"
            "13 Type mismatch\n"
            "14 Out of string space\n"
            "24 Device Timeout\n"
            "25 Device Fault\n"
            "27 Out of Paper\n"
            "51 Internal error\n"
            "52 Bad file number\n"
            "53 File not found\n"
            "55 File already open\n"
            "57 Device I/O Error\n"
            "61 Disk full\n"
            "63 Bad record number\n"
            "67 Too many files\n"
            "68 Device Unavailable\n"
            "70 Disk Write Protect\n"
            "71 Disk not Ready\n"
            "72 Disk Media Error\n");
  // Numbers on both sides of the range tried above must fall back to the same text.
  for (const int errorNumber : {-1, 100, 255, 100000}) {
    EXPECT_EQ(errorMessage(errorNumber), "Unprintable error") << errorNumber;
  }
}

TEST(FatalTest, LocationIsTheSourceFileCodeAndTheLineInUpperCaseHex) {
  // FNV-1a of "a" is E40C292C, folded to E40C ^ 292C.
  EXPECT_EQ(locationText(CallSite("a", 31)), "CD20:001F");
  // The directory does not count: the same file built in another tree keeps its code CD20.
  EXPECT_EQ(locationText(CallSite("/build/src/shell/a", 31)), "CD20:001F");
  // The line number fills all four hex digits here, while 31 above is padded to 001F.
  EXPECT_EQ(locationText(CallSite("a", 0xABCD)), "CD20:ABCD");
  EXPECT_NE(locationText(CallSite("record_file.cc", 1)).substr(0, 4),
            locationText(CallSite("console.cc", 1)).substr(0, 4));
}

TEST(FatalTest, FatalErrorStopsWithTheMessageAtTheLocationGiven) {
  try {
    fatalError(kDiskFull, CallSite("a", 31));
    // Without this line a call that returned would skip the catch block, and the test would pass
    // with nothing checked.
    FAIL() << "fatalError returned";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.kind(), ProgramStop::Kind::kFatal);
    EXPECT_EQ(stop.errorNumber(), 61);
    EXPECT_EQ(stop.location(), "CD20:001F");
    EXPECT_EQ(stop.screenText(), "\nDisk full at address CD20:001F\n\n");
    EXPECT_STREQ(stop.what(), "Disk full");
    EXPECT_EQ(stop.exitStatus(), 1);
  }
}

// The system's reason goes to standard error only: the screen keeps the
// numbered message alone.
TEST(FatalTest, AnOperatingSystemErrorCarriesTheFileAndTheReasonBesideTheScreen) {
  try {
    // The chosen number depends on the error and the operation: EACCES while opening becomes "Too
    // many files". The name DEMOA and the system's own wording appear in the report line only.
    fatalOsError(EACCES, FileOperation::kOpen, "DEMOA", CallSite("a", 31));
    FAIL() << "fatalOsError returned";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.screenText(), "\nToo many files at address CD20:001F\n\n");
    EXPECT_EQ(stop.reportLine(), "Too many files at address CD20:001F (DEMOA: Permission denied)");
  }
  // A stop without a system error has no parentheses in its report line, and a normal end has no
  // report at all.
  EXPECT_EQ(ProgramStop::fatal(kOverflow, CallSite("a", 2)).reportLine(),
            "Overflow at address CD20:0002");
  EXPECT_EQ(ProgramStop::normal().reportLine(), "");
}

TEST(FatalTest, TheLocationIsTheCallersByDefault) {
  // The call to fatalError must stay exactly two lines below this one, because its line number is
  // worked out from here. A line added or removed between them breaks the test.
  const unsigned callLine = __LINE__ + 2;
  try {
    fatalError(kDiskFull);
    FAIL() << "fatalError returned";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.location(), locationText(CallSite(__FILE__, callLine)));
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
  // 130 is what shells report for a command ended by the interrupt signal, 128 + 2.
  const ProgramStop breakStop = ProgramStop::breakRequest();
  EXPECT_EQ(breakStop.screenText(), "\n*Break*\n");
  EXPECT_EQ(breakStop.exitStatus(), 130);
}

}  // namespace
}  // namespace brambledge
