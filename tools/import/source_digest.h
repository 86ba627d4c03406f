// The digests that name the rows of a file, so that the same row met again,
// in the same file or in another that overlaps it, is known.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace brambledge {

// Names each row of one file by the SHA-256 of its text and of the number of
// rows of the same text before it: two equal rows of a statement (two equal
// payments on one day) are two transactions, and a later statement that
// holds them both names them the same way.
class SourceDigests {
 public:
  std::string next(std::string_view rowText);

 private:
  std::map<std::string, int, std::less<>> seen_;
};

}  // namespace brambledge
