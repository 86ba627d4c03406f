// The program's stops on a file the system refuses, as a user the folder
// does not belong to meets them: the screen keeps the numbered message, and
// the line on standard error names the file and the system's reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "companion/restricted_run.h"
#include "support/program_binary.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

// The files of a ledger made empty, writable by anyone; one of them, where
// given, read-only.
struct RefusedFile {
  const char* label;
  const char* ledger;  // the base name typed
  const char* keys;    // after the base name and the date
  std::vector<const char*> files;
  const char* readOnly;
  std::string error;  // standard error, a pattern
};

TEST(StopReasons, TheLineOnStandardErrorNamesTheFileAndTheSystemsReason) {
  const std::string at = "at address [0-9A-F]{4}:[0-9A-F]{4}";
  const std::vector<RefusedFile> cases = {
      {"a new ledger in a folder the user may not write",
       "NEW",
       "10\n",
       {},
       nullptr,
       "brambledge: Too many files " + at + " \\(NEW: Permission denied\\)\n"},
      {"a read-only journal",
       "DEMO",
       "10\n",
       {"DEMO", "DEMOA", "DEMON"},
       "DEMO",
       "brambledge: Too many files " + at + " \\(DEMO: Permission denied\\)\n"},
      {"a spool that cannot be made",
       "DEMO",
       "7\nY\n\n10\n",
       {"DEMO", "DEMOA", "DEMON"},
       nullptr,
       "brambledge: Device Unavailable " + at + " \\(LPT1\\.PRN: Permission denied\\)\n"},
  };
  // The shell that types the keys runs the program through a descriptor
  // opened here, so that the build folder need not be open to the user.
  const int program = ::open(programBinary().c_str(), O_RDONLY);
  ASSERT_GE(program, 0);
  for (const RefusedFile& c : cases) {
    SCOPED_TRACE(c.label);
    LedgerFolder folder;
    for (const char* file : c.files) {
      folder.write(file, "");
      ::chmod(folder.file(file).c_str(), 0666);
    }
    if (c.readOnly != nullptr) ::chmod(folder.file(c.readOnly).c_str(), 0444);
    const std::string keys = std::string("\n") + c.ledger + "\n1/1/83\n" + c.keys;
    std::string script = "printf '";
    for (const char key : keys) script += key == '\n' ? std::string("\\n") : std::string(1, key);
    script += "' | /proc/self/fd/" + std::to_string(program) + " > /dev/null";
    const RestrictedRun run =
        runRestricted({"/bin/sh", "-c", script}, folder.path(),
                      {.fileSizeLimit = std::nullopt, .cannotWriteFolder = true});
    EXPECT_EQ(run.status, kFatalStopStatus) << run.err;
    EXPECT_TRUE(std::regex_match(run.err, std::regex(c.error))) << run.err;
  }
  ::close(program);
}

}  // namespace
}  // namespace brambledge::testing
