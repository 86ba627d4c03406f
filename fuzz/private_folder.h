// What a fuzz target may touch: a fresh temporary folder of its own for any
// file it makes, and no terminal. The working folder is left to libFuzzer,
// which reads the corpus and writes its findings there.
#pragma once

#include <string>

namespace brambledge::fuzzing {

// Makes, on the first call, a folder under the system's temporary folder
// that is removed with everything in it when the process ends, and puts
// standard input on /dev/null. Aborts when either fails. Returns the
// folder's path, the same on every call.
const std::string& privateFolder();

}  // namespace brambledge::fuzzing
