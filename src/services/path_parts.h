// A path's folder and its file name, as the files of a ledger and the spool
// are named: a bare name is in the folder ".", a name just below the root in
// "/".
#pragma once

#include <string>
#include <string_view>

namespace brambledge {

inline std::string folderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return ".";
  return std::string(slash == 0 ? "/" : path.substr(0, slash));
}

// What follows the last "/" of a path: the whole path when it has none.
inline std::string_view fileNameOf(std::string_view path) {
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace brambledge
