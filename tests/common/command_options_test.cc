// The command line every companion command reads, over a command with a
// valued option that has a short form, one without, and a flag.
#include "common/command_options.h"

#include <gtest/gtest.h>

#include "common/usage_error_of.h"

namespace brambledge {
namespace {

// Argument lists are read by readCommandLine against this one table, and the tests compare the
// request, the options in the order given and the operands. Mistakes are caught through
// usageErrorOf, which turns the thrown UsageError into its sentence. "format" and "force" share
// the letters "fo", which lets one table show both a shortened name that is clear (--form) and one
// that is not (--fo).
constexpr CommandOption kOptions[] = {
    {"output", 'o', "OUT"}, {"format", 0, "FORMAT"}, {"force", 'f', nullptr}};

using Options = std::vector<std::pair<std::string, std::string>>;
using Arguments = std::vector<std::string>;

TEST(ReadCommandLine, OptionsAndOperandsInAnyOrder) {
  struct Case {
    const char* label;
    Arguments arguments;
    Options options;
    Arguments operands;
  };
  // In "-fo x" the f is a flag, so the o after it is read as a further option and takes "x" from
  // the next argument. In "-ox.pdf" the o takes a value, so the rest of the argument is that
  // value.
  const Case cases[] = {
      {"nothing", {}, {}, {}},
      {"operand only", {"A"}, {}, {"A"}},
      {"short with its value apart", {"-o", "x.pdf", "A"}, {{"output", "x.pdf"}}, {"A"}},
      {"short with its value joined", {"-ox.pdf"}, {{"output", "x.pdf"}}, {}},
      {"long with =", {"A", "--output=x"}, {{"output", "x"}}, {"A"}},
      {"long with its value apart", {"--format", "csv"}, {{"format", "csv"}}, {}},
      {"long name shortened", {"--form=csv"}, {{"format", "csv"}}, {}},
      {"flag, joined with a short option", {"-fo", "x"}, {{"force", ""}, {"output", "x"}}, {}},
      {"-- ends the options", {"--", "-o", "--help"}, {}, {"-o", "--help"}},
      {"- alone is an operand", {"-", "B"}, {}, {"-", "B"}},
      {"a value may start with -", {"-o", "-x"}, {{"output", "-x"}}, {}},
      {"an empty value", {"-o", ""}, {{"output", ""}}, {}},
  };
  for (const Case& c : cases) {
    const CommandLine line = readCommandLine(c.arguments, kOptions);
    EXPECT_EQ(line.request, CommandLine::Request::kRun) << c.label;
    EXPECT_EQ(line.options, c.options) << c.label;
    EXPECT_EQ(line.operands, c.operands) << c.label;
  }
}

TEST(ReadCommandLine, HelpAndVersionWinOverMistakes) {
  // The unknown option comes first and still loses, so a mistake cannot be thrown before the
  // remaining arguments have been looked at.
  EXPECT_EQ(readCommandLine({"--bogus", "A", "-h"}, kOptions).request, CommandLine::Request::kHelp);
  EXPECT_EQ(readCommandLine({"--version", "--help"}, kOptions).request,
            CommandLine::Request::kHelp);
  // The shortened --vers counts too, even after an -o given twice.
  EXPECT_EQ(readCommandLine({"-o", "a", "-o", "b", "--vers"}, kOptions).request,
            CommandLine::Request::kVersion);
  // After "--" the word --help is an operand, so the command runs.
  EXPECT_EQ(readCommandLine({"--", "--help"}, kOptions).request, CommandLine::Request::kRun);
}

TEST(ReadCommandLine, MistakesAreOneSentence) {
  struct Case {
    Arguments arguments;
    const char* message;
  };
  // A message uses the spelling the user typed: the same missing value is told as -o or as
  // --output. Both spellings are one option, so "-o a --output=b" is a repeat, named by its second
  // spelling.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--bogus=1"}, "unknown option --bogus"},
      {{"-x"}, "unknown option -x"},
      {{"--fo"}, "ambiguous option --fo (--format, --force)"},
      {{"-o"}, "-o needs OUT"},
      {{"A", "--output"}, "--output needs OUT"},
      {{"--format"}, "--format needs FORMAT"},
      {{"--force=yes"}, "--force takes no value"},
      {{"--help=me"}, "--help takes no value"},
      {{"-o", "a", "--output=b"}, "--output is given twice"},
      {{"-f", "-f"}, "-f is given twice"},
      {{"--bogus", "-x"}, "unknown option --bogus"},  // the first mistake
  };
  for (const Case& c : cases) {
    // A mistake that slips through gives "accepted", which matches no row.
    EXPECT_EQ(testing::usageErrorOf([&] { readCommandLine(c.arguments, kOptions); }), c.message)
        << ::testing::PrintToString(c.arguments);
  }
}

}  // namespace
}  // namespace brambledge
