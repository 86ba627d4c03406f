// brambledge-pdf --take with every call of every kind the seam has failed
// in turn: the spool is emptied only once the whole PDF is written, a PDF is
// whole or not there, and no temporary file is left.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/command_error.h"
#include "pdf_command.h"
#include "support/faulty_file_seam.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

// A file that cannot be opened gives an empty string, which isWholePdf rejects.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A PDF cut short can still have its header, so the end marker must be there as well.
bool isWholePdf(const std::string& bytes) {
  return bytes.starts_with("%PDF-") && bytes.find("%%EOF") != std::string::npos;
}

TEST(PdfFaults, AFailureAtAnyCallEmptiesTheSpoolOnlyOnceThePdfIsWhole) {
  const std::string spool = "       GENERAL JOURNAL\r\n\f\r\n";
  int faults = 0;
  for (std::size_t kind = 0; kind < kSeamCallKinds; ++kind) {
    const auto call = static_cast<SeamCall>(kind);
    LedgerFolder cleanFolder;
    cleanFolder.write("LPT1.PRN", spool);
    // The run without faults counts the calls of this kind, which bounds the loop over nth below.
    FaultyFileSeam clean;
    const PdfOptions cleanOptions{
        cleanFolder.file("LPT1.PRN"), cleanFolder.file("LPT1.pdf"), {}, true};
    ASSERT_NO_THROW(convertSpoolToPdf(cleanOptions, clean));
    for (int nth = 1; nth <= clean.callCount(call); ++nth) {
      SCOPED_TRACE("call kind " + std::to_string(kind) + ", call " + std::to_string(nth));
      ++faults;
      // A fresh folder and seam for each fault keep one run's leftovers out of the next.
      LedgerFolder folder;
      folder.write("LPT1.PRN", spool);
      FaultyFileSeam seam;
      seam.failNthCall(call, nth, EIO);
      const PdfOptions options{folder.file("LPT1.PRN"), folder.file("LPT1.pdf"), {}, true};
      // Failing is allowed but not required; an exception of another type escapes and fails the
      // test.
      try {
        convertSpoolToPdf(options, seam);
      } catch (const CommandError&) {
      }
      const auto files = folder.allFiles();
      for (const auto& [name, bytes] : files) {
        // A '~' in the name marks a temporary file.
        EXPECT_EQ(name.find('~'), std::string::npos) << name;
      }
      const bool written = folder.exists("LPT1.pdf");
      if (written) {
        EXPECT_TRUE(isWholePdf(readFile(folder.file("LPT1.pdf"))));
      }
      // This holds one way only: a written PDF beside a full spool passes, as when a fault comes
      // between the two steps.
      if (folder.read("LPT1.PRN") != spool) {
        EXPECT_TRUE(written) << "the spool emptied without a PDF";
      }
    }
  }
  std::printf("faults injected: %d\n", faults);
}

}  // namespace
}  // namespace brambledge::testing
