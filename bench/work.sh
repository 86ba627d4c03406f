#!/usr/bin/env bash
# Each report's work against the floor's, in instructions (valgrind's
# callgrind, which the machine's load does not move), on the largest ledger.
#
# A report's work is the instructions of a piped run (start-up, the report,
# choice 10) minus those of start-up then choice 10. The floor's work is
# bench_floor's instructions for the report's screen and paper bytes minus
# those of bench_floor reading the files only. See README.md.
#
# Usage: bash bench/work.sh   (the build goes to build-bench/, BENCH_BUILD overrides)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${BENCH_BUILD:-$(dirname "$here")/build-bench}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target brambledge bench_make_ledger bench_floor bench_empty >/dev/null
program=$build/brambledge/brambledge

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

start_up=$'\nBIG\n04/01/83\n'
# name, then the keys after the start-up with H for the hard-copy answer.
reports=(
  "general journal (2)" $'2\nH\n\n10\n'
  "account activity (4)" $'4\nH\n\n10\n'
  "accounts summary (5)" $'5\nH\n\n10\n'
  "code of accounts (7)" $'7\nH\n\n10\n'
  "statements (9)" $'9\nH\n\n\n10\n'
)

printf '%s' "${start_up}10"$'\n' >"$work/keys"
program_base=$(instructions "$work/keys" "$program")
empty=$(instructions /dev/null "$build/bench_empty")
floor_base=$(instructions /dev/null "$build/bench_floor" BIG)
echo "Start-up then choice 10: $program_base instructions; an empty C++ program" \
  "linked as the program is: $empty"
echo
printf '%-22s %-6s %8s %8s %12s %10s %8s\n' report copy screen_B paper_B work floor ratio
for ((i = 0; i < ${#reports[@]}; i += 2)); do
  for copy in screen paper; do
    answer=N
    [[ $copy == paper ]] && answer=Y
    printf '%s' "$start_up${reports[i + 1]//H/$answer}" >"$work/keys"
    rm -f "$work/LPT1.PRN"
    screen_bytes=$(cd "$work" && "$program" <keys | wc -c)
    paper_bytes=0
    if [[ -f $work/LPT1.PRN ]]; then paper_bytes=$(wc -c <"$work/LPT1.PRN"); fi
    rm -f "$work/LPT1.PRN"
    report=$(($(instructions "$work/keys" "$program") - program_base))
    floor=$(($(instructions /dev/null "$build/bench_floor" BIG "$screen_bytes" "$paper_bytes" \
      floor.out) - floor_base))
    printf '%-22s %-6s %8s %8s %12s %10s %8s\n' "${reports[i]}" "$copy" "$screen_bytes" \
      "$paper_bytes" "$report" "$floor" "$(awk -v a="$report" -v b="$floor" \
        'BEGIN { printf "%.1f", a / b }')"
  done
done
