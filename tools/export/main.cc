// brambledge-export: a Brambledge ledger's books for the plain-text
// accounting tools.
#include <cstdio>
#include <string>
#include <vector>

#include "export_command.h"
#include "export_error.h"
#include "export_options.h"
#include "services/fatal.h"

namespace {

constexpr int kFailed = 1;
constexpr int kWrongArguments = 2;

void tell(const std::string& line) {
  std::fprintf(stderr, "brambledge-export: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  brambledge::ExportOptions options;
  try {
    options = brambledge::parseExportArguments(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const brambledge::ExportError& error) {
    tell(error.what());
    return kWrongArguments;
  }
  if (options.showHelp) {
    std::fputs(brambledge::exportHelpText().c_str(), stdout);
    return 0;
  }
  try {
    tell(brambledge::exportLedger(options));
  } catch (const brambledge::ExportError& error) {
    tell(error.what());
    return kFailed;
  } catch (const brambledge::ProgramStop& stop) {
    tell("cannot read the ledger \"" + options.baseName +
         "\": " + std::string(brambledge::errorMessage(stop.errorNumber())));
    return kFailed;
  }
  return 0;
}
