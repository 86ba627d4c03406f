// The brambledge binary the tests run as a child process, named by
// BRAMBLEDGE_BINARY (the test driver sets it; by hand it is often given
// relative to the working folder, as build/brambledge).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace brambledge::testing {

// The binary's absolute path, so that a child that changes its working
// folder before starting it still finds it; "" when the environment names
// none.
inline std::string programBinary() {
  const char* path = std::getenv("BRAMBLEDGE_BINARY");
  if (path == nullptr || *path == '\0') return "";
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? std::string(path) : absolute.string();
}

}  // namespace brambledge::testing
