#!/usr/bin/env bash
# What brambledge-report costs against the program's own statements, in
# instructions of the whole process (valgrind's callgrind, which the
# machine's load does not move), on the largest ledger: 100 accounts and
# 1000 transactions over the twelve months of 1983.
#
# The yardstick is the program's income statement and balance sheet on paper
# (menu choice 9, hard copy "Y"), start-up to choice 10, screen to
# /dev/null. The goal: `brambledge-report --monthly income` within three
# times it. Exits 1 when it is not.
#
# Usage: bash bench/report.sh   (the build goes to build-bench/, BENCH_BUILD overrides;
# JOBS compile jobs, 4 unless given)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${BENCH_BUILD:-$(dirname "$here")/build-bench}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target brambledge brambledge-report bench_make_ledger \
  >/dev/null
program=$build/brambledge/brambledge
report=$build/brambledge/brambledge-report

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$build/bench_make_ledger" BIG)

# The instructions of one run of the command, its input from the file $1.
instructions() {
  local input=$1
  shift
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" <"$input" \
    2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
}

printf '\nBIG\n12/31/83\n9\nY\n\n\n10\n' >"$work/keys"
statements=$(instructions "$work/keys" "$program")
rm -f "$work/LPT1.PRN"
printf '%-48s %12s %7s\n' run instructions ratio
printf '%-48s %12s %7s\n' "brambledge, statements on paper (9)" "$statements" 1.00
goal=ok
for arguments in "--monthly income" "--monthly --format csv income" \
  "--monthly --format html income" "--quarterly balance" "--monthly summary" \
  "--account 1 register"; do
  # shellcheck disable=SC2086
  count=$(instructions /dev/null "$report" $arguments BIG)
  ratio=$(awk -v a="$count" -v b="$statements" 'BEGIN { printf "%.2f", a / b }')
  printf '%-48s %12s %7s\n' "brambledge-report $arguments" "$count" "$ratio"
  if [[ $arguments == "--monthly income" ]] &&
    awk -v r="$ratio" 'BEGIN { exit !(r > 3) }'; then
    goal="--monthly income takes $ratio times the statements, more than 3"
  fi
done
if [[ $goal != ok ]]; then
  echo "report.sh: $goal" >&2
  exit 1
fi
