/*
 * Checks how brambledge-pdf's arguments become its options, without starting the built program.
 * Argument lists pass through the general command line reader and then the PDF's own reader.
 * Accepted lists are compared by the resulting spool, output, page ranges and take flag, refused
 * ones by the text of the usage error. The help text is checked for its first line, its width and
 * its final line end.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include "common/usage_error_of.h"

namespace brambledge {
namespace {

// The list holds the arguments without the program's name: an empty one means that nothing was
// given.
PdfOptions pdfOptions(const std::vector<std::string>& arguments) {
  return readPdfOptions(readCommandLine(arguments, pdfCommandOptions()));
}

TEST(PdfOptions, NameTheSpoolAndThePdf) {
  struct Case {
    const char* label;
    std::vector<std::string> arguments;
    const char* spool;
    const char* output;
  };
  // Without -o the PDF stays in the spool's folder and .pdf replaces the extension, or is appended
  // where there is none. A lone "-" is an ordinary file name here.
  const Case cases[] = {
      {"nothing given", {}, "LPT1.PRN", "LPT1.pdf"},
      {"spool in a folder", {"reports/MARCH.PRN"}, "reports/MARCH.PRN", "reports/MARCH.pdf"},
      {"spool without extension", {"spool"}, "spool", "spool.pdf"},
      {"output only", {"-o", "out/copy.pdf"}, "LPT1.PRN", "out/copy.pdf"},
      {"output joined", {"-ocopy.pdf"}, "LPT1.PRN", "copy.pdf"},
      {"output after spool", {"B.PRN", "--output=a.pdf"}, "B.PRN", "a.pdf"},
      {"spool named -", {"-"}, "-", "-.pdf"},
      {"spool named like an option", {"--", "-o"}, "-o", "-o.pdf"},
  };
  for (const Case& c : cases) {
    const PdfOptions options = pdfOptions(c.arguments);
    EXPECT_EQ(options.spool, c.spool) << c.label;
    EXPECT_EQ(options.output, c.output) << c.label;
  }
}

TEST(PdfOptions, PageRangesCountFromOneAndMayBeOpen) {
  const PdfOptions options = pdfOptions({"--pages", "3,5-7,9-,-2"});
  // Must stop the test on a wrong count, because the loop indexes the four expected ranges by the
  // same i.
  ASSERT_EQ(options.pages.size(), 4u);
  // A single page becomes a range of one, 9- runs to INT_MAX and -2 starts at page 1.
  const std::pair<int, int> expected[] = {{3, 3}, {5, 7}, {9, INT_MAX}, {1, 2}};
  for (std::size_t i = 0; i < options.pages.size(); ++i) {
    EXPECT_EQ(options.pages[i].first, expected[i].first) << i;
    EXPECT_EQ(options.pages[i].last, expected[i].second) << i;
  }
  EXPECT_FALSE(options.take);
  EXPECT_TRUE(pdfOptions({"--take"}).take);
}

TEST(PdfOptions, RefuseWhatTheyCannotUse) {
  struct Case {
    const char* label;
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {"-o with an empty name", {"-o", ""}, "the PDF's name after -o is empty"},
      {"two spools", {"A.PRN", "B.PRN"}, "more than one spool named: B.PRN"},
      {"empty spool name", {""}, "the spool's name is empty"},
      {"page 0",
       {"--pages", "0"},
       "the page range \"0\" is not N, N-M, N- or -M, comma-separated, with pages from 1"},
      {"dash alone",
       {"--pages", "-"},
       "the page range \"-\" is not N, N-M, N- or -M, comma-separated, with pages from 1"},
      {"empty item",
       {"--pages", "1,,3"},
       "the page range \"1,,3\" is not N, N-M, N- or -M, comma-separated, with pages from 1"},
      {"letters",
       {"--pages", "2-x"},
       "the page range \"2-x\" is not N, N-M, N- or -M, comma-separated, with pages from 1"},
      {"backwards", {"--pages", "5-2"}, "the page range \"5-2\" ends before it starts"},
      {"take with pages",
       {"--take", "--pages", "1"},
       "--take empties the whole spool, so it cannot go with --pages"},
  };
  for (const Case& c : cases) {
    // The message is the bare text; the built program's error line adds its name in front and a
    // hint at --help behind.
    EXPECT_EQ(testing::usageErrorOf([&] { pdfOptions(c.arguments); }), c.message) << c.label;
  }
}

TEST(PdfHelpText, FitsOnAnEightyColumnScreen) {
  const std::string help = pdfHelpText();
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  ASSERT_EQ(help.rfind("Usage: brambledge-pdf [-o OUT.pdf] [--pages RANGE] [--take] [SPOOL]\n", 0),
            0u);
  std::size_t start = 0;
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  }
  // start stands just behind the last line end found, which is the text's size only if nothing
  // follows that line end.
  EXPECT_EQ(start, help.size()) << "ends in a line end";
}

}  // namespace
}  // namespace brambledge
