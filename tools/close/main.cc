// brambledge-close: a Brambledge ledger's year closed into a new ledger that
// opens with its closing balances.
#include <cstdio>
#include <string>
#include <vector>

#include "close_command.h"
#include "close_error.h"
#include "close_options.h"

namespace {

constexpr int kFailed = 1;
constexpr int kWrongArguments = 2;

void tell(const std::string& line) { std::fprintf(stderr, "brambledge-close: %s\n", line.c_str()); }

}  // namespace

int main(int argc, char** argv) {
  brambledge::CloseOptions options;
  try {
    options = brambledge::parseCloseArguments(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const brambledge::CloseUsageError& error) {
    tell(error.what());
    return kWrongArguments;
  }
  if (options.showHelp || options.showVersion) {
    std::fputs(
        (options.showHelp ? brambledge::closeHelpText() : brambledge::closeVersionText()).c_str(),
        stdout);
    return 0;
  }
  std::vector<std::string> uncarried;
  try {
    const std::string report =
        brambledge::closeLedger(options, brambledge::systemFileSeam(), uncarried);
    for (const std::string& line : uncarried) tell("not carried: " + line);
    std::fputs(report.c_str(), stdout);
  } catch (const brambledge::CloseError& error) {
    for (const std::string& line : uncarried) tell("not carried: " + line);
    tell(error.what());
    return kFailed;
  }
  return 0;
}
