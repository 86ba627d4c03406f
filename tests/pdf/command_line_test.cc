#include "command_line.h"

#include <gtest/gtest.h>

#include "pdf_error.h"

namespace brambledge {
namespace {

TEST(ParsePdfArguments, NamesTheSpoolAndThePdf) {
  struct Case {
    const char* label;
    std::vector<std::string> arguments;
    const char* spool;
    const char* output;
  };
  const Case cases[] = {
      {"nothing given", {}, "LPT1.PRN", "LPT1.pdf"},
      {"spool in a folder", {"reports/MARCH.PRN"}, "reports/MARCH.PRN", "reports/MARCH.pdf"},
      {"spool without extension", {"spool"}, "spool", "spool.pdf"},
      {"output only", {"-o", "out/copy.pdf"}, "LPT1.PRN", "out/copy.pdf"},
      {"output before spool", {"-o", "a.pdf", "B.PRN"}, "B.PRN", "a.pdf"},
      {"spool named -", {"-"}, "-", "-.pdf"},
  };
  for (const Case& c : cases) {
    const PdfOptions options = parsePdfArguments(c.arguments);
    EXPECT_FALSE(options.showHelp) << c.label;
    EXPECT_EQ(options.spool, c.spool) << c.label;
    EXPECT_EQ(options.output, c.output) << c.label;
  }
}

TEST(ParsePdfArguments, HelpWinsOverEverythingElse) {
  EXPECT_TRUE(parsePdfArguments({"--help"}).showHelp);
  EXPECT_TRUE(parsePdfArguments({"A.PRN", "-h", "--bogus"}).showHelp);
}

TEST(ParsePdfArguments, RefusesWhatItCannotUse) {
  struct Case {
    const char* label;
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {"-o at the end", {"A.PRN", "-o"}, "-o needs the name of the PDF to write"},
      {"-o with an empty name", {"-o", ""}, "-o needs the name of the PDF to write"},
      {"-o twice", {"-o", "a.pdf", "-o", "b.pdf"}, "-o is given more than once"},
      {"unknown option", {"--output=a.pdf"}, "unknown option --output=a.pdf (try --help)"},
      {"two spools", {"A.PRN", "B.PRN"}, "more than one spool named: B.PRN (try --help)"},
      {"empty spool name", {""}, "the spool's name is empty"},
  };
  for (const Case& c : cases) {
    try {
      parsePdfArguments(c.arguments);
      ADD_FAILURE() << c.label << ": accepted";
    } catch (const PdfError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.label;
    }
  }
}

TEST(PdfHelpText, FitsOnAnEightyColumnScreen) {
  const std::string help = pdfHelpText();
  ASSERT_EQ(help.rfind("Usage: brambledge-pdf [SPOOL] [-o OUT.pdf]\n", 0), 0u);
  std::size_t start = 0;
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  }
  EXPECT_EQ(start, help.size()) << "ends in a line end";
}

}  // namespace
}  // namespace brambledge
