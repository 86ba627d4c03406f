// A text from outside the books (a file's path, a base name as typed) shown
// in a message of one line.
#pragma once

#include <string>
#include <string_view>

namespace brambledge {

// The text made fit for one line: each control character becomes "?".
std::string oneLineText(std::string_view text);

// The text as the messages name a file or a ledger: in double quotes, made
// fit for one line.
std::string quotedName(std::string_view text);

}  // namespace brambledge
