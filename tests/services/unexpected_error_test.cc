/*
 * Checks the guard around a whole run: runGuarded turns an exception that escapes the run into a
 * status of its own, closes the files, and hands the exception back for reportUnexpectedError to
 * print.
 */
#include "services/unexpected_error.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/program_driver.h"

namespace brambledge {
namespace {

TEST(UnexpectedError, AnExceptionFromTheRunClosesEveryFileAndIsKeptForTheReport) {
  testing::LedgerFolder folder;
  RecordFiles files(systemFileSeam());
  std::exception_ptr unexpected;
  const int status = runGuarded(
      files,
      [&]() -> int {
        // An open file gives the guard something to close when the next line throws.
        files.openRecordFile(1, folder.file("LEDGER"), 128);
        throw std::runtime_error("a fault of no known kind");
      },
      unexpected);
  EXPECT_EQ(status, kUnexpectedErrorStatus);
  EXPECT_FALSE(files.isOpen(1));
  ASSERT_TRUE(unexpected);
  ::testing::internal::CaptureStderr();
  reportUnexpectedError(unexpected);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "brambledge: stopped by an unexpected error (a fault of no known kind); the ledger "
            "files are closed\n");
}

TEST(UnexpectedError, ARunThatEndsByItselfKeepsItsStatus) {
  RecordFiles files(systemFileSeam());
  std::exception_ptr unexpected;
  EXPECT_EQ(runGuarded(
                files, [] { return 1; }, unexpected),
            1);
  // A null pointer is what tells a run that ended by itself from a stopped one.
  EXPECT_FALSE(unexpected);
}

}  // namespace
}  // namespace brambledge
