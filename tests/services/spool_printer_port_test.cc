/*
 * Drives the printer port against files in a folder of the test's own and reads back what arrived.
 * Bytes go in through send and reach the file at a flush, once enough have gathered, or when the
 * port is destroyed; send and flush both give 0 or an error number. Where a real file cannot be
 * made to fail on demand, a FaultyFileSeam interrupts the lock or cuts a write short. After a
 * failure the port keeps its error number and its cause.
 */
#include "services/spool_printer_port.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "services/fatal.h"
#include "support/break_request.h"
#include "support/faulty_file_seam.h"
#include "support/program_driver.h"

namespace brambledge {
namespace {

using testing::LedgerFolder;

TEST(SpoolPrinterPort, OpensAtTheFirstByteAndWritesAtEachFlush) {
  LedgerFolder folder;
  SpoolPrinterPort port(folder.file("LPT1.PRN"), systemFileSeam());
  // With nothing sent, a flush succeeds without creating the file.
  EXPECT_EQ(port.flush(), 0);
  EXPECT_FALSE(folder.exists("LPT1.PRN")) << "a run that prints nothing leaves no spool";

  ASSERT_EQ(port.send("AB"), 0);
  EXPECT_TRUE(folder.exists("LPT1.PRN"));
  // The first send creates the file but only holds its bytes, so the file is still empty here.
  EXPECT_EQ(folder.read("LPT1.PRN"), "");
  ASSERT_EQ(port.send("\r\n"), 0);
  ASSERT_EQ(port.flush(), 0);
  EXPECT_EQ(folder.read("LPT1.PRN"), "AB\r\n") << "what was sent is in the file at the flush";
}

TEST(SpoolPrinterPort, AppendsToAnEarlierRunAndWritesTheRestWhenDestroyed) {
  LedgerFolder folder;
  folder.write("LPT1.PRN", "OLD\r\n");
  {
    SpoolPrinterPort port(folder.file("LPT1.PRN"), systemFileSeam());
    ASSERT_EQ(port.send("NEW\r\n"), 0);
    ASSERT_EQ(port.flush(), 0);
    // No flush follows, so only the port's destructor, at the end of this block, can write these
    // bytes before the file is read.
    ASSERT_EQ(port.send("UNFINISHED"), 0);
  }
  EXPECT_EQ(folder.read("LPT1.PRN"), "OLD\r\nNEW\r\nUNFINISHED");
}

TEST(SpoolPrinterPort, ALongLineSentAByteAtATimeIsWrittenWhole) {
  LedgerFolder folder;
  SpoolPrinterPort port(folder.file("LPT1.PRN"), systemFileSeam());
  std::string line;
  // The letters run from A to Z over and over, so a byte lost, doubled or out of place changes the
  // text.
  for (int i = 0; i < 5000; ++i) line += static_cast<char>('A' + i % 26);
  for (char byte : line) ASSERT_EQ(port.send(std::string_view(&byte, 1)), 0);
  ASSERT_EQ(port.send("\r\n"), 0);
  ASSERT_EQ(port.flush(), 0);
  ASSERT_EQ(port.send("SHORT\r\n"), 0);
  ASSERT_EQ(port.flush(), 0);
  EXPECT_EQ(folder.read("LPT1.PRN"), line + "\r\nSHORT\r\n");
}

TEST(SpoolPrinterPort, ALongReportGoesToTheFileInOrderBeforeTheFlush) {
  LedgerFolder folder;
  SpoolPrinterPort port(folder.file("LPT1.PRN"), systemFileSeam());
  std::string report;
  for (int i = 0; i < 4000; ++i) {
    // A line is 68 to 71 bytes long, which makes 282890 bytes over the 4000 lines, all sent
    // without a flush.
    const std::string line = "LINE " + std::to_string(i) + std::string(60, '.') + "\r\n";
    ASSERT_EQ(port.send(line), 0);
    report += line;
  }
  // Far more than one run: all but the last run is written already.
  const std::string early = folder.read("LPT1.PRN");
  EXPECT_GT(early.size(), 0u);
  EXPECT_EQ(early, report.substr(0, early.size()));
  ASSERT_EQ(port.flush(), 0);
  EXPECT_EQ(folder.read("LPT1.PRN"), report);
}

TEST(SpoolPrinterPort, ASpoolThatIsNotARegularFileIsDeviceUnavailable) {
  LedgerFolder folder;
  ASSERT_EQ(::mkdir(folder.file("FOLDER").c_str(), 0755), 0);
  // Opening a named pipe must neither wait for a reader nor feed one.
  ASSERT_EQ(::mkfifo(folder.file("PIPE").c_str(), 0644), 0);
  // Creating a file through this link would make NOWHERE in the folder, which the last check looks
  // for.
  ASSERT_EQ(::symlink("NOWHERE", folder.file("DANGLING").c_str()), 0);
  // Each with the reason the stop adds on standard error.
  const struct {
    const char* label;
    std::string path;
    std::string reason;
  } cases[] = {
      {"a folder", folder.file("FOLDER"), std::strerror(EISDIR)},
      {"a missing folder", folder.file("MISSING/LPT1.PRN"), std::strerror(ENOENT)},
      {"a named pipe", folder.file("PIPE"), std::strerror(ENXIO)},
      {"a device", "/dev/null", "not a regular file"},
      {"a link that leads nowhere", folder.file("DANGLING"), std::strerror(EEXIST)},
  };
  for (const auto& spool : cases) {
    SpoolPrinterPort port(spool.path, systemFileSeam());
    // The spool is opened at the first send, so the refusal comes from send itself and needs no
    // flush.
    EXPECT_EQ(port.send("X"), kDeviceUnavailable) << spool.label;
    ASSERT_TRUE(port.failureCause().has_value()) << spool.label;
    EXPECT_EQ(port.failureCause()->fileName, spool.path) << spool.label;
    EXPECT_EQ(port.failureCause()->reason, spool.reason) << spool.label;
  }
  EXPECT_FALSE(folder.exists("NOWHERE")) << "a spool was made through a link";
}

// Another program holding the spool's lock for good must not keep a break
// from ending the run: the signal interrupts the wait, and the run stops.
TEST(SpoolPrinterPort, ABreakEndsTheWaitForTheLock) {
  LedgerFolder folder;
  FaultyFileSeam seam;
  // The break is requested just before the first lock call, which then fails with EINTR as a
  // signal during the wait would make it. The port has to notice the break instead of calling
  // again; the count of one call below shows that it did.
  seam.beforeNthCall(SeamCall::kFlock, 1, [] { requestBreak(); });
  seam.failNthCall(SeamCall::kFlock, 1, EINTR);
  {
    SpoolPrinterPort port(folder.file("LPT1.PRN"), seam);
    try {
      port.send("REPORT\r\n");
      ADD_FAILURE() << "the port went on printing after the break";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.kind(), ProgramStop::Kind::kBreak);
    }
  }
  // The request outlives the port and the seam, so a later test in the same process would be
  // stopped by it.
  testing::clearBreakRequest();
  EXPECT_EQ(seam.callCount(SeamCall::kFlock), 1);
  EXPECT_EQ(folder.read("LPT1.PRN"), "");
}

TEST(SpoolPrinterPort, AWriteCutShortKeepsWhatFittedAndLosesTheRest) {
  const struct {
    int osError;
    int errorNumber;
  } cases[] = {{EFBIG, kOutOfPaper}, {ENOSPC, kOutOfPaper}, {EIO, kDeviceFault}};
  for (const auto& c : cases) {
    LedgerFolder folder;
    FaultyFileSeam seam;
    // The seam lets 10 bytes through and then fails with the case's error. Of the 22 bytes sent,
    // "0123456789" reaches the file and 12 are lost.
    seam.limitWrittenBytes(10, c.osError);
    {
      SpoolPrinterPort port(folder.file("LPT1.PRN"), seam);
      // This succeeds because the bytes are only gathered; the failure appears at the flush.
      ASSERT_EQ(port.send("0123456789ABCDEFGHIJ\r\n"), 0);
      EXPECT_EQ(port.flush(), c.errorNumber) << c.osError;
      ASSERT_TRUE(port.failureCause().has_value());
      EXPECT_EQ(port.failureCause()->reason, std::strerror(c.osError));
      const int writes = seam.callCount(SeamCall::kWrite);
      // The report is lost from the failure on: nothing more reaches the file.
      EXPECT_EQ(port.send("MORE\r\n"), c.errorNumber) << c.osError;
      EXPECT_EQ(port.flush(), c.errorNumber) << c.osError;
      EXPECT_EQ(seam.callCount(SeamCall::kWrite), writes) << c.osError;
    }
    // Read after the port is destroyed, so the destructor too must not write the lost rest.
    EXPECT_EQ(folder.read("LPT1.PRN"), "0123456789") << c.osError;
  }
}

}  // namespace
}  // namespace brambledge
