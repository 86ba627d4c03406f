#!/usr/bin/env bash
# The benchmark: builds the program optimised, makes the largest ledger it
# reads (100 accounts, 1000 transactions) and measures every report on the
# screen and on paper. See README.md for what each figure means.
#
# Usage: bash bench/run.sh [RUNS]   (RUNS timed runs per figure, default 30)
# The build goes to build-bench/ (BENCH_BUILD overrides); the ledger and the
# runs' files to a temporary folder that is removed at the end.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${BENCH_BUILD:-$(dirname "$here")/build-bench}
runs=${1:-30}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target brambledge bench_make_ledger bench_minimal bench_timed_runs \
  bench_empty >/dev/null
program=$build/brambledge/brambledge
timed=$build/bench_timed_runs

work=$(mktemp -d)
socket="brambledge-bench-$$"
cleanup() {
  if command -v tmux >/dev/null; then tmux -L "$socket" kill-server 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
(cd "$work" && "$build/bench_make_ledger" BIG)

start_up=$'\nBIG\n04/01/83\n'
# name, then the keys after the start-up with H for the hard-copy answer.
reports=(
  "activity (4)" $'4\nH\n\n10\n'
  "summary (5)" $'5\nH\n\n10\n'
  "income+balance (9)" $'9\nH\n\n\n10\n'
)

field() { sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
# "median/min" of a timing result, in milliseconds.
timing() { echo "$(field median_ms "$1")/$(field min_ms "$1")"; }

echo "Whole-process time of a piped run (start-up, the report, choice 10), $runs runs each,"
echo "median/minimum in ms, beside the minimal program, which reads the 1000 journal records"
echo "once and writes as many bytes; ratio of the medians; peak resident memory."
printf '%-20s %-6s %8s %8s %10s %10s %6s %8s\n' report copy screen_B paper_B "ms med/min" \
  "minimal" ratio peak_KiB
keys="$start_up"$'10\n'
printf '%s' "$keys" >"$work/keys"
result=$("$timed" "$runs" "$work/keys" "$work" LPT1.PRN -- "$program")
printf '%-20s %-6s %8s %8s %10s %10s %6s %8s\n' "start-up only" - - - \
  "$(timing "$result")" - - "$(field peak_rss_kb "$result")"
result=$("$timed" "$runs" /dev/null "$work" - -- "$build/bench_empty")
printf '%-20s %-6s %8s %8s %10s %10s %6s %8s\n' "empty C++ program" - - - \
  "$(timing "$result")" - - "$(field peak_rss_kb "$result")"
for ((i = 0; i < ${#reports[@]}; i += 2)); do
  name=${reports[i]}
  for copy in screen paper; do
    answer=N
    [[ $copy == paper ]] && answer=Y
    keys="$start_up${reports[i + 1]//H/$answer}"
    printf '%s' "$keys" >"$work/keys"
    rm -f "$work/LPT1.PRN"
    screen_bytes=$(cd "$work" && "$program" <keys | wc -c)
    paper_bytes=0
    if [[ -f $work/LPT1.PRN ]]; then paper_bytes=$(wc -c <"$work/LPT1.PRN"); fi
    result=$("$timed" "$runs" "$work/keys" "$work" LPT1.PRN -- "$program")
    minimal=$("$timed" "$runs" /dev/null "$work" minimal.out -- "$build/bench_minimal" "$work/BIG" \
      "$screen_bytes" "$paper_bytes" "$work/minimal.out")
    printf '%-20s %-6s %8s %8s %10s %10s %6s %8s\n' "$name" "$copy" "$screen_bytes" \
      "$paper_bytes" "$(timing "$result")" "$(timing "$minimal")" \
      "$(awk -v a="$(field median_ms "$result")" -v b="$(field median_ms "$minimal")" \
        'BEGIN { printf "%.1f", a / b }')" \
      "$(field peak_rss_kb "$result")"
  done
done
echo "(peak_KiB is the largest peak resident memory of the timed runs;" \
  "the timing program's own is $(field own_rss_kb "$result") KiB, the floor of that figure)"

# System calls of each piped run: the journal is read from memory, so the
# activity report's 100 scans cost none; printing costs one write a line.
if command -v strace >/dev/null; then
  echo
  echo "System calls of one piped run (strace -c):"
  printf '%-20s %-6s %8s %8s\n' report copy calls writes
  for ((i = 0; i < ${#reports[@]}; i += 2)); do
    for copy in screen paper; do
      answer=N
      [[ $copy == paper ]] && answer=Y
      printf '%s' "$start_up${reports[i + 1]//H/$answer}" >"$work/keys"
      rm -f "$work/LPT1.PRN"
      (cd "$work" && strace -f -c -o "$work/calls" "$program" <keys >/dev/null)
      printf '%-20s %-6s %8s %8s\n' "${reports[i]}" "$copy" \
        "$(awk '$NF == "total" { print $(NF - 2) }' "$work/calls")" \
        "$(awk '$NF == "write" { print $4 }' "$work/calls")"
    done
  done
fi

# The real-terminal back end in an 80x25 tmux pane: every byte the program
# writes to the terminal, against the characters it writes on its screen
# (those of the piped run's transcript, typed answers included).
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed: no terminal figures (apt-get install tmux)"
  exit 0
fi
echo
echo "Bytes written to a real terminal (tmux, 80x25) per character shown on the screen:"
printf '%-20s %12s %12s %8s\n' report tty_bytes shown_chars ratio

pane_row() {
  local row
  row=$(tmux -L "$socket" display-message -p -t bench '#{cursor_y}')
  tmux -L "$socket" capture-pane -p -t bench | sed -n "$((row + 1))p"
}

# Waits until the pane has changed since the last keys and the cursor's row
# starts with the prompt, then types the keys.
last_pane=""
step() {
  local prompt=$1
  shift
  local deadline=$((SECONDS + 20)) pane
  while :; do
    pane=$(tmux -L "$socket" capture-pane -p -t bench 2>/dev/null || true)
    if [[ $pane != "$last_pane" && $(pane_row) == "$prompt"* ]]; then break; fi
    if ((SECONDS >= deadline)); then
      echo "the terminal never showed \"$prompt\"" >&2
      exit 1
    fi
    sleep 0.02
  done
  last_pane=$pane
  tmux -L "$socket" send-keys -t bench "$@"
}

for ((i = 0; i < ${#reports[@]}; i += 2)); do
  name=${reports[i]}
  keys="$start_up${reports[i + 1]//H/N}"
  shown=$(cd "$work" && printf '%s' "$keys" | "$program" | tr -d '\n\f' | LC_ALL=C.UTF-8 wc -m)
  rm -f "$work/tty.bytes"
  # The shell waits for one key, so that the pipe is in place before the
  # program writes its first byte.
  tmux -L "$socket" -f /dev/null new-session -d -s bench -x 80 -y 25 -c "$work" \
    "read -r _; exec '$program'"
  tmux -L "$socket" pipe-pane -t bench -o "cat >'$work/tty.bytes'"
  tmux -L "$socket" send-keys -t bench Enter
  last_pane=""
  # Caps Lock is on in the program, so letters are typed in lower case.
  step "" Enter  # the title screen's answer
  step "WHAT IS FILE NUMBER?" big Enter
  step "ENTER TODAY'S DATE" 04/01/83 Enter
  step "?" "${reports[i + 1]%%$'\n'*}" Enter
  step "DO YOU WANT A HARD COPY" n Enter
  step "PRESS ENTER TO" Enter
  if [[ $name == income* ]]; then step "PRESS ENTER TO" Enter; fi
  step "?" 10 Enter
  while tmux -L "$socket" has-session -t bench 2>/dev/null; do sleep 0.02; done
  sleep 0.1  # the pipe's reader writes what it has
  tty_bytes=$(wc -c <"$work/tty.bytes")
  printf '%-20s %12s %12s %8s\n' "$name" "$tty_bytes" "$shown" \
    "$(awk -v a="$tty_bytes" -v b="$shown" 'BEGIN { printf "%.2f", a / b }')"
done
