#!/usr/bin/env bash
# Every test binary lists the same tests twice over, each under a readable
# name: ctest --rerun-failed and the timing history find a test by the name
# its listing gave it, and a parameter shown as its bytes (a heap address
# among them) gives it another name on every run.
set -euo pipefail
(($# > 0)) || { echo "usage: check_listings.sh TEST_BINARY..." >&2; exit 2; }

status=0
for binary in "$@"; do
  first=$("$binary" --gtest_list_tests)
  second=$("$binary" --gtest_list_tests)
  if [[ $first != "$second" ]]; then
    echo "$binary: two listings differ:"
    diff <(echo "$first") <(echo "$second") || true
    status=1
  fi
  if grep -n -- '-byte object <' <<<"$first"; then
    echo "$binary: a parameter is listed as its bytes; give its suite a PrintTo or a name generator"
    status=1
  fi
done
exit $status
