#!/usr/bin/env bash
# What the history costs: a journal entry's save without and with its two
# durable entries, the history's size for DEMO and for the largest ledger,
# and the time brambledge-history takes to list and to verify a history of
# 10,000 entries. See README.md.
#
# Usage: bash bench/history.sh [RUNS]   (RUNS saves and timed runs, default 30)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${BENCH_BUILD:-$(dirname "$here")/build-bench}
runs=${1:-30}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target brambledge-history brambledge-sample bench_history \
  bench_timed_runs >/dev/null
history=$build/brambledge/brambledge-history
timed=$build/bench_timed_runs

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
field() { sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p" <<<"$2"; }

echo "A journal entry's save (company record, journal record), $runs saves in $(df -T . | awk 'NR == 2 { print $2 }'):"
"$build/bench_history" saves "$runs"

echo
echo "History sizes:"
"$build/brambledge/brambledge-sample" >/dev/null
echo "DEMO as brambledge-sample writes it: $(stat -c %s DEMO.history.txt) bytes"
# Entries are 704 bytes each: DEMO's chart and company name established,
# then its January (23 transactions, two entries each) typed in.
echo "DEMO's chart and January typed in: $(( (1 + 1 + 21 + 2 * 23) * 704 )) bytes (69 entries)"
echo "the largest ledger, 999 entries and 100 corrections: $("$build/bench_history" make BIG 999 100)"

echo
"$build/bench_history" make TEN 1000 7898 >/dev/null
entries=$(( $(stat -c %s TEN.history.txt) / 704 ))
echo "brambledge-history on a history of $entries entries ($(stat -c %s TEN.history.txt) bytes), $runs runs, ms:"
: >none
result=$("$timed" "$runs" none "$work" - -- "$history" TEN)
echo "list:     median $(field median_ms "$result"), minimum $(field min_ms "$result")"
result=$("$timed" "$runs" none "$work" - -- "$history" --verify TEN)
echo "--verify: median $(field median_ms "$result"), minimum $(field min_ms "$result")"
