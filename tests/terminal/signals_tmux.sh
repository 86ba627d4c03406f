#!/usr/bin/env bash
# Stop signals and a fatal disk error with the real program in a real
# terminal: a shell in a tmux pane of 80x25 runs the brambledge binary, the
# program is stopped by SIGTERM, SIGHUP, SIGINT or SIGQUIT at a prompt and while a
# report runs, and by "Disk full" in the middle of a save. Each time the
# pane must show the stop's last words, the exit status must be 130 for a
# break and 1 for the fatal error, the terminal settings must be as they
# were, and the ledger must open again.
#
# Usage: signals_tmux.sh path/to/brambledge
# Exits 0 when every check passes, 1 otherwise (and when tmux is missing).
set -u

socket_name=brambledge-signals
# shellcheck source=tests/terminal/tmux_common.sh
source "$(dirname "$0")/tmux_common.sh"

cursor_x() { tmux -L "$socket" display-message -p -t test '#{cursor_x}'; }

# Clears the pane, runs `command` (the binary, perhaps under a limit) and
# prints its exit status as rc=N when it ends.
start_program() {
  local command=$1
  keys "clear; $command; echo rc=\$?" Enter
  expect_row "title screen" "$(printf '%26s' '')PRESS ENTER TO CONTINUE"
}

# Passes the title screen and the two prompts with the base name LEDGER and
# waits for the menu's answer prompt.
reach_menu() {
  keys Enter
  expect_row "base name prompt" "WHAT IS FILE NUMBER?"
  keys ledger Enter
  expect_row "date prompt" "ENTER TODAY'S DATE"
  keys 01/01/83 Enter
  expect_row "menu" "            10 TO EXIT"
  local deadline=$((SECONDS + patience_seconds))
  until [[ $(cursor_x) == 2 ]]; do
    ((SECONDS < deadline)) || { fail "menu: no answer prompt"; return 1; }
    sleep 0.05
  done
}

program_pid() {
  local shell_pid
  shell_pid=$(tmux -L "$socket" display-message -p -t test '#{pane_pid}')
  pgrep -P "$shell_pid" | head -1
}

# The stop's last words, the exit status (130, a break's, unless given), the
# terminal as it was before, and the ledger opens again (its files were
# closed, its lock let go).
expect_stopped() {
  local what=$1 last_words=$2 how=${3:--F} status=${4:-130}
  expect_row "$what" "$last_words" "$how"
  expect_row "$what: exit status" "rc=$status"
  expect_terminal_restored "$what"
  start_program "\"$binary\""
  reach_menu
  keys 10 Enter
  expect_row "$what: the ledger opens again" "rc=0"
}

# A ledger LEDGER of `count` transactions with a two-account chart.
write_ledger() {
  local count=$1 n
  for ((n = 1; n <= count; n++)); do
    journal_record 01/02/83 "ITEM $n" 12.50 10 20
  done >LEDGER
  { account_record 10 CASH A; account_record 20 CAPITAL C; } >LEDGERA
  company_record "ACME SUPPLY" " $count" >LEDGERN
}

folder=$work/pane
mkdir "$folder"
cd "$folder" || exit 1
start_shell "$folder" tmux-256color

# 1. Each stop signal at the menu prompt.
write_ledger 3
for signal in TERM HUP INT QUIT; do
  start_program "\"$binary\""
  reach_menu
  pid=$(program_pid)
  if [[ -z $pid ]]; then
    fail "SIG$signal at the menu: the program's process was not found"
    continue
  fi
  kill "-$signal" "$pid"
  expect_stopped "SIG$signal at the menu" "*Break*"
done

# 2. Each stop signal sent as the journal listing of 1000 transactions
#    starts on the screen. A listing runs on to its prompt and the break
#    comes there; here it takes a few milliseconds, so the signal may land
#    before, during or after it, and the program must stop in the same way
#    each time. (The robustness suite delivers one at a chosen printed line.)
write_ledger 1000
for signal in TERM HUP INT; do
  start_program "\"$binary\""
  reach_menu
  pid=$(program_pid)
  keys 2 Enter n Enter
  kill "-$signal" "$pid"
  expect_stopped "SIG$signal during the listing" "*Break*"
done

# 3. A save on a full disk: files may grow to 2048 bytes, so the history
#    cannot take the ninth transaction's save (its start and two entries,
#    2112 bytes): neither record is written, and the part of the entries
#    written is taken away again.
write_ledger 8
start_program "(ulimit -f 2; exec \"$binary\")"
reach_menu
keys 1 Enter 02/02/83 Enter full Enter 5 Enter 10 Enter 20 Enter y Enter
expect_stopped "a save on a full disk" "Disk full at address [0-9A-F]{4}:[0-9A-F]{4}" -E 1
[[ $(stat -c %s LEDGER) == 1024 ]] || fail "a save on a full disk: the journal changed"
[[ $(head -c 44 LEDGERN | tail -c 4) == " 8  " ]] ||
  fail "a save on a full disk: the company record changed"
(( $(stat -c %s LEDGER.history.txt) % 704 == 0 )) ||
  fail "a save on a full disk: the history ends in part of an entry"

if ((failures > 0)); then
  echo "$failures signal check(s) failed" >&2
  exit 1
fi
echo "all signal checks passed"
