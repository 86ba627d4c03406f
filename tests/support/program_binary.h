// The brambledge binary the tests run as a child process: the one the build
// made (BRAMBLEDGE_PROGRAM, given by the build), or the one BRAMBLEDGE_BINARY
// names in the environment, often relative to the working folder, as
// build/brambledge.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace brambledge::testing {

// The binary's absolute path, so that a child that changes its working
// folder before starting it still finds it.
inline std::string programBinary() {
  const char* path = std::getenv("BRAMBLEDGE_BINARY");
  if (path == nullptr || *path == '\0') path = BRAMBLEDGE_PROGRAM;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? std::string(path) : absolute.string();
}

}  // namespace brambledge::testing
