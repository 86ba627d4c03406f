// The output's fast paths (plain text copied as it stands, amounts written
// straight into their fields) each stand beside a general path that gives
// the same bytes. Tests set this to run everything the general way and
// compare the two; the program never does.
#pragma once

namespace brambledge {

inline constinit bool generalPathsOnly = false;

}  // namespace brambledge
