// Every exit status the manual pages document, for the program and each
// companion command, as the number a script compares with: a status that
// changes its number fails here even where the code's names follow it. A new
// command adds its rows. (An ending signal's 128 and its number is pinned by
// the signal tests; the program's 70 cannot be brought about from outside.)
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "companion/restricted_run.h"
#include "support/program_driver.h"
#include "support/shell_quoted.h"

namespace brambledge::testing {
namespace {

// Runs one shell line for each documented ending of each command and compares the exit status with
// a number written out by hand. The table pairs each line with its status, and the test gives
// every row a new folder with a sample ledger, a spool and a statement, so rows can run in any
// order. The numbers are literals on purpose: taken from the code's own constants, they would
// change along with them and the test would still pass.
struct Pin {
  const char* command;
  const char* situation;
  std::string line;  // the shell line, in a folder that holds DEMO, a spool and a statement
  int status;
};

std::string program(const char* path) { return shellQuoted(path); }

// Rows for one command often differ by a single condition. The same typed input ends in 0 when NEW
// is free and in 1 when mkdir has first put a folder of that name in the way.
std::vector<Pin> pins() {
  const std::string brambledge = program(BRAMBLEDGE_PROGRAM);
  const std::string close = program(BRAMBLEDGE_CLOSE_PROGRAM);
  const std::string exporter = program(BRAMBLEDGE_EXPORT_PROGRAM);
  const std::string pdf = program(BRAMBLEDGE_PDF_PROGRAM);
  const std::string sample = program(BRAMBLEDGE_SAMPLE_PROGRAM);
  const std::string history = program(BRAMBLEDGE_HISTORY_PROGRAM);
  const std::string import = program(BRAMBLEDGE_IMPORT_PROGRAM);
  const std::string check = program(BRAMBLEDGE_CHECK_PROGRAM);
  const std::string report = program(BRAMBLEDGE_REPORT_PROGRAM);
  // Adds one byte to DEMOA before the command that follows. The semicolon lets the shell go on to
  // that command, whose status becomes the line's.
  const std::string tampered = "printf x >> DEMOA; ";
  return {
      {"brambledge", "choice 10", "printf '\\nNEW\\n1/1/83\\n10\\n' | " + brambledge, 0},
      {"brambledge", "a fatal stop", "mkdir NEW; printf '\\nNEW\\n1/1/83\\n10\\n' | " + brambledge,
       1},
      {"brambledge", "an unknown argument", brambledge + " -x", 2},
      {"brambledge", "a refused ledger", "printf '\\nCON\\n1/1/83\\n10\\n' | " + brambledge, 3},
      {"brambledge", "a break", "printf '\\nNEW\\n1/1/83\\n' | " + brambledge, 130},

      {"brambledge-close", "closed", close + " -r 30 DEMO NEXT", 0},
      {"brambledge-close", "refused", close + " -r 30 NOPE NEXT", 1},
      {"brambledge-close", "a wrong command line", close + " DEMO", 2},

      {"brambledge-export", "written", exporter + " DEMO -o books.ledger", 0},
      {"brambledge-export", "refused", exporter + " NOPE", 1},
      {"brambledge-export", "a wrong command line", exporter, 2},

      {"brambledge-pdf", "written", pdf + " -o books.pdf", 0},
      {"brambledge-pdf", "refused", pdf + " --pages 9 -o books.pdf", 1},
      {"brambledge-pdf", "a wrong command line", pdf + " --bogus", 2},

      {"brambledge-sample", "written", sample + " NEW", 0},
      {"brambledge-sample", "refused", sample + " DEMO", 1},
      {"brambledge-sample", "a wrong command line", sample + " A B", 2},

      {"brambledge-history", "agrees", history + " --verify DEMO", 0},
      {"brambledge-history", "a difference found", tampered + history + " --verify DEMO", 1},
      {"brambledge-history", "refused", history + " --undo 999 DEMO", 1},
      {"brambledge-history", "a wrong command line", history + " --bogus DEMO", 2},
      {"brambledge-history", "a file not written", history + " --before 1 DEMO /proc/NEW", 3},
      {"brambledge-history", "an anchor that does not hold",
       history + " --verify --expect 1:" + std::string(64, '0') + " DEMO", 1},

      {"brambledge-import", "imported", import + " DEMO april.csv", 0},
      {"brambledge-import", "failed", import + " NOPE april.csv", 1},
      {"brambledge-import", "a wrong command line", import + " DEMO", 2},

      {"brambledge-check", "nothing found", check + " DEMO", 0},
      {"brambledge-check", "findings", tampered + check + " DEMO", 1},
      {"brambledge-check", "a wrong command line", check + " --bogus", 2},
      {"brambledge-check", "not checked", check + " NOPE", 3},

      {"brambledge-report", "written", report + " income DEMO", 0},
      {"brambledge-report", "refused", report + " income NOPE", 1},
      {"brambledge-report", "a wrong command line", report + " --bogus", 2},
  };
}

TEST(ExitStatusPins, EachDocumentedStatusIsTheNumberTheManualGives) {
  for (const Pin& pin : pins()) {
    SCOPED_TRACE(std::string(pin.command) + ", " + pin.situation);
    // Made anew for each row, since some rows alter DEMOA, import into DEMO or create NEW, and
    // would otherwise change what later rows meet.
    LedgerFolder folder;
    const RestrictedRun made =
        runRestricted({BRAMBLEDGE_SAMPLE_PROGRAM, "DEMO"}, folder.path(), {});
    // A row means nothing without its ledger, so a failure here ends the whole test, while a wrong
    // status below lets the remaining rows run.
    ASSERT_EQ(made.status, 0) << made.err;
    // The pdf rows name no input file; this spool, one line and a form feed, is there for them.
    folder.write("LPT1.PRN", "PRINTED LINE\r\n\f");
    folder.write("april.csv", "1983-04-04,APRIL RENT,-850.00\n");
    folder.write("april.csv.rules", "fields date, description, amount\naccount1 1\naccount2 52\n");
    // The redirection binds to the last command of the line, and a pipeline's status is also that
    // of its last command. In "printf ... | program > out.txt" the status compared is therefore
    // the program's, not printf's.
    const RestrictedRun run =
        runRestricted({"/bin/sh", "-c", pin.line + " > out.txt"}, folder.path(), {});
    EXPECT_EQ(run.status, pin.status) << pin.line << "\n" << run.err;
  }
}

}  // namespace
}  // namespace brambledge::testing
