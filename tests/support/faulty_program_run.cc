/*
 * Builds a scripted back end, a console and record files for one run, drives runProgram to its end
 * and copies what they gathered into a ProgramRun.
 */
#include "support/faulty_program_run.h"

#include "services/console.h"
#include "services/keys.h"
#include "services/record_file.h"

namespace brambledge::testing {

ProgramRun runProgramOnSeam(std::string_view keys, FileSeam& seam, PrinterPort* printerPort) {
  clearBreakRequest();
  ScriptedBackEnd backEnd(typed(keys));
  MemoryPrinterPort memoryPrinter;
  Console console(backEnd, printerPort != nullptr ? *printerPort : memoryPrinter);
  Transcript transcript;
  // Attached before runProgram starts, so that the transcript covers the run from its beginning.
  console.screen().setObserver(&transcript);
  RecordFiles files(seam);
  ProgramRun run;
  run.outcome = runProgram(console, files);
  run.finalScreen = screenRows(console.screen());
  run.screens = backEnd.screens();
  run.transcript = transcript.lines();
  run.printer = memoryPrinter.bytes();
  run.keysLeft = backEnd.keysLeft();
  run.beeps = backEnd.beeps();
  return run;
}

}  // namespace brambledge::testing
