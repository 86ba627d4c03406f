// brambledge-sample: writes a sample ledger from its readable source.
//
//   brambledge-sample [--source FILE] [BASENAME]
//
// Reads FILE, or the DEMO source built in, (see sample_source.h for its
// form) and writes the ledger files BASENAME, BASENAMEA and BASENAMEN (DEMO,
// DEMOA and DEMON unless named). Exits 0 when written; 1 when the source has
// errors (each is listed), a file of the ledger exists already, the program
// would refuse the base name, or a file cannot be written; 2 for a wrong
// command line.
#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/command_error.h"
#include "common/command_options.h"
#include "common/new_ledger.h"
#include "common/output_text.h"
#include "demo_ledger_text.h"
#include "sample_source.h"
#include "sample_writer.h"
#include "services/exit_statuses.h"
#include "services/file_seam.h"
#include "services/whole_file.h"
#include "shell/ledger_names.h"

namespace {

constexpr brambledge::CommandOption kSampleOptions[] = {{"source", 's', "FILE"}};

constexpr char kHelpText[] =
    "Usage: brambledge-sample [--source FILE] [BASENAME]\n"
    "Writes the sample ledger DEMO of Brambledge (the books of a small garden\n"
    "nursery) into the working folder as the files BASENAME, BASENAMEA and\n"
    "BASENAMEN (DEMO, DEMOA and DEMON unless BASENAME is given). A ledger is\n"
    "never written over: the command refuses when any of the files exists.\n"
    "  -s, --source=FILE  write the ledger that FILE describes instead\n"
    "  -h, --help         show this text\n"
    "      --version      show the version\n";

std::string readSourceFile(brambledge::FileSeam& seam, const std::string& path) {
  const int descriptor = brambledge::retryInterrupted(
      [&] { return seam.open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC, 0); });
  if (descriptor < 0) {
    throw brambledge::systemFailure(brambledge::FailureKind::kCannotRead, path, errno);
  }
  std::string text;
  const int error = brambledge::readWholeFile(seam, descriptor, text);
  seam.close(descriptor);
  if (error != 0)
    throw brambledge::systemFailure(brambledge::FailureKind::kCannotRead, path, error);
  return text;
}

int writeSample(const brambledge::CommandLine& line) {
  if (line.operands.size() > 1) {
    throw brambledge::UsageError("one ledger at a time: \"" + line.operands[0] + "\" and \"" +
                                 line.operands[1] + "\" given");
  }
  const std::string baseName = line.operands.empty() ? "DEMO" : line.operands.front();
  if (baseName.empty()) throw brambledge::UsageError("the ledger's base name is empty");
  brambledge::FileSeam& seam = brambledge::systemFileSeam();
  const auto sourcePath = line.value("source");
  const std::string text = sourcePath ? readSourceFile(seam, *sourcePath)
                                      : std::string(brambledge::sample::kDemoLedgerSource);

  const brambledge::sample::SampleSource source = brambledge::sample::readSampleSource(text);
  for (const std::string& error : source.errors) {
    std::fprintf(stderr, "%s: %s\n", sourcePath.value_or("the DEMO source").c_str(), error.c_str());
  }
  if (!source.errors.empty()) return brambledge::kCommandFailedStatus;

  // The program's own rules for a base name: one it would refuse to open is
  // not written, and a drive letter in front names the working folder.
  const brambledge::LedgerNames names =
      brambledge::ledgerFileNames(baseName, brambledge::kDefaultSpoolPath, seam);
  if (names.refusal != brambledge::BaseNameRefusal::kNone) {
    throw brambledge::refusal(
        "the ledger " + brambledge::quotedName(baseName) +
        " cannot be named so: " + std::string(brambledge::refusalMessage(names.refusal)));
  }
  // A ledger that a stopped run left half made is mended first: a run
  // stopped while naming its files had written them whole, so the ledger is
  // done; one stopped before leaves only files to remove.
  if (const auto mended = brambledge::mendUnfinishedLedger(names.files, seam)) {
    std::fprintf(stderr, "brambledge-sample: %s\n", mended->message.c_str());
    if (mended->what == brambledge::MendedLedger::kFinished) return brambledge::kCommandDoneStatus;
  }
  if (auto refusal =
          brambledge::sample::writeSampleLedger(source.ledger, names.files.journal, seam)) {
    throw brambledge::refusal(*refusal);
  }
  std::printf("%s: %zu accounts, %zu transactions\n", baseName.c_str(),
              source.ledger.accounts.size(), source.ledger.transactions.size());
  return brambledge::kCommandDoneStatus;
}

}  // namespace

int main(int argc, char** argv) {
  const brambledge::CommandDescription command{"brambledge-sample", kSampleOptions, kHelpText};
  return brambledge::runCommand(command, argc, argv, writeSample);
}
