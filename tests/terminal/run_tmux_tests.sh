#!/usr/bin/env bash
# The real program in a real terminal: a shell in a tmux pane of 80x25 runs
# the brambledge binary; the keys go in with send-keys and the pane is read
# back with capture-pane and compared row by row, column for column.
#
# Usage: run_tmux_tests.sh path/to/brambledge
# Exits 0 when every check passes, 1 otherwise (and when tmux is missing).
set -u

socket_name=brambledge-test
# shellcheck source=tests/terminal/tmux_common.sh
source "$(dirname "$0")/tmux_common.sh"

cursor() { tmux -L "$socket" display-message -p -t test '#{cursor_x},#{cursor_y}'; }

# Prints `count` blanks.
blanks() { printf '%*s' "$1" ''; }

# The pane as 25 rows, trailing blanks dropped, for a comparison.
pane_rows() {
  local -a rows
  mapfile -t rows < <(pane)
  local i line
  for ((i = 0; i < 25; i++)); do
    line=${rows[i]:-}
    printf '%s\n' "${line%"${line##*[! ]}"}"
  done
}

# Waits until the pane shows `expected` (25 rows, trailing blanks dropped;
# a row "<any>" matches any row) and the cursor stands at x,y (0-based) when
# given. Reports the difference when it does not come.
expect_screen() {
  local what=$1 expected=$2 want_cursor=${3:-}
  local deadline=$((SECONDS + patience_seconds))
  local shown
  while :; do
    shown=$(pane_rows)
    if screen_matches "$expected" "$shown" &&
      [[ -z $want_cursor || $(cursor) == "$want_cursor" ]]; then
      return 0
    fi
    if ((SECONDS >= deadline)); then
      fail "$what: the screen is not as expected (cursor $(cursor), wanted ${want_cursor:-any})"
      diff <(printf '%s\n' "$expected") <(printf '%s\n' "$shown") >&2
      return 1
    fi
    sleep 0.05
  done
}

screen_matches() {
  local -a expected_rows shown_rows
  mapfile -t expected_rows <<<"$1"
  mapfile -t shown_rows <<<"$2"
  ((${#expected_rows[@]} == ${#shown_rows[@]})) || return 1
  local i
  for i in "${!expected_rows[@]}"; do
    [[ ${expected_rows[i]} == "<any>" || ${expected_rows[i]} == "${shown_rows[i]}" ]] || return 1
  done
}

# Builds a 25-row screen: arguments are "row|text" pairs; other rows are blank.
screen_with() {
  local -a rows
  local i
  for ((i = 1; i <= 25; i++)); do rows[i]=""; done
  local pair
  for pair in "$@"; do rows[${pair%%|*}]=${pair#*|}; done
  for ((i = 1; i <= 25; i++)); do printf '%s\n' "${rows[i]}"; done
}

menu_rows() {
  local first=$1
  local -a lines=(
    "MENU:        1 TO INPUT DATA"
    "             2 TO READ GENERAL JOURNAL"
    "             3 TO CORRECT GENERAL JOURNAL"
    "             4 TO LIST ACCOUNTS WITH ACTIVITIES"
    "             5 FOR ACCOUNTS SUMMARY"
    "             6 TO ESTABLISH CODE OF ACCOUNTS"
    "             7 TO LIST CODE OF ACCOUNTS"
    "             8 TO CHANGE OR ADD AN ACCOUNT"
    "             9 FOR INCOME STATEMENT AND BALANCE SHEET"
    "            10 TO EXIT"
  )
  local i
  for i in "${!lines[@]}"; do printf '%s\n' "$((first + i))|${lines[i]}"; done
}

title_screen=$(screen_with \
  "8|$(blanks 17)BRAMBLEDGE, A COMPLETE GENERAL LEDGER SYSTEM" \
  "12|<any>" \
  "13|$(blanks 30)VERSION 7-13-83" \
  "18|$(blanks 26)PRESS ENTER TO CONTINUE")

# Runs the program from the pane's shell and waits for its title screen;
# the shell then prints the exit status as "rc=N".
start_program() {
  keys "clear; \"$binary\"; echo rc=\$?" Enter
  expect_screen "title screen" "$title_screen" "1,18"
}

# Passes the title screen and the two prompts with the base name LEDGER
# (typed in lower case: Caps Lock is on).
reach_menu() {
  keys Enter
  expect_screen "base name prompt" "$(screen_with "1|WHAT IS FILE NUMBER?")" "21,0"
  keys ledger Enter
  expect_screen "date prompt" \
    "$(screen_with "1|WHAT IS FILE NUMBER? LEDGER" "2|ENTER TODAY'S DATE")" "20,1"
  keys 01/01/83 Enter
  local -a menu
  mapfile -t menu < <(menu_rows 1)
  expect_screen "menu" "$(screen_with "${menu[@]}" "11|?")" "2,10"
}

# The whole suite with one terminal description in the pane: one that
# describes the Ctrl-modified keys, and one whose missing descriptions the
# program fills in itself.
run_suite() {
  local terminal_type=$1
  local folder=$work/$terminal_type
  local -a menu again
  local file
  mkdir "$folder"
  echo "terminal type $terminal_type"
  use_socket "$terminal_type"
  start_shell "$folder" "$terminal_type"

  # 1. Title screen, prompts with the line editor's keys decoded from the
  #    terminal's sequences, the menu, a wrong choice, choice 10.
  start_program
  keys Enter
  expect_screen "base name prompt" "$(screen_with "1|WHAT IS FILE NUMBER?")" "21,0"
  # Caps Lock is on: lower-case letters arrive in upper case. Ctrl-End erases
  # "JUNK", Del removes the X; Home, F1 and Up only beep.
  keys ledxgerjunk Left Left Left Left C-End Left Left Left Left DC Home F1 Up
  expect_screen "edited base name" "$(screen_with "1|WHAT IS FILE NUMBER? LEDGER")" "24,0"
  keys Enter
  expect_screen "date prompt" \
    "$(screen_with "1|WHAT IS FILE NUMBER? LEDGER" "2|ENTER TODAY'S DATE")" "20,1"
  # Ins inserts; the shifted Z arrives as Z; Backspace and Esc erase.
  keys 0183 Left Left IC / Z
  expect_screen "edited date" \
    "$(screen_with "1|WHAT IS FILE NUMBER? LEDGER" "2|ENTER TODAY'S DATE  01/Z83")" "24,1"
  keys BSpace
  expect_screen "date after Backspace" \
    "$(screen_with "1|WHAT IS FILE NUMBER? LEDGER" "2|ENTER TODAY'S DATE  01/83")" "23,1"
  # Alt with a key and a key the terminal description does not name come
  # as Esc with more bytes: they only beep, and the answer stays.
  keys M-x Escape '[' 9 9 '~'
  expect_screen "date after Alt-X and an unknown key" \
    "$(screen_with "1|WHAT IS FILE NUMBER? LEDGER" "2|ENTER TODAY'S DATE  01/83")" "23,1"
  keys Escape
  expect_screen "date after Esc" \
    "$(screen_with "1|WHAT IS FILE NUMBER? LEDGER" "2|ENTER TODAY'S DATE")" "20,1"
  keys 01/01/83 Enter
  mapfile -t menu < <(menu_rows 1)
  expect_screen "menu" "$(screen_with "${menu[@]}" "11|?")" "2,10"
  for file in LEDGER LEDGERA LEDGERN; do
    [[ -f $folder/$file ]] || fail "the ledger file $file was not created"
  done
  keys 11 Enter
  mapfile -t again < <(menu_rows 13)
  expect_screen "wrong choice" \
    "$(screen_with "${menu[@]}" "11|? 11" "12|SOMETHING WRONG WITH ENTRY.  TRY AGAIN" "${again[@]}" \
      "23|?")" "2,22"
  keys 10 Enter
  expect_row "choice 10" "rc=0"
  expect_terminal_restored "choice 10"

  # 2. Ctrl-C at the menu: "*Break*", a non-zero exit, the terminal restored.
  start_program
  reach_menu
  keys C-c
  expect_row "Ctrl-C" "*Break*"
  expect_row "Ctrl-C" "rc=130"
  expect_terminal_restored "Ctrl-C"

  # 3. A window smaller than 80x25 gets a message and the screen comes back
  #    when it is large enough; a termination signal stops the program as a
  #    break does, and the same ledger opens again (its files were closed).
  start_program
  tmux -L "$socket" resize-window -t test -x 70 -y 20
  expect_row "small window" "BRAMBLEDGE NEEDS A TERMINAL OF AT LEAST 80 COLUMNS AND 25 ROWS"
  tmux -L "$socket" resize-window -t test -x 80 -y 25
  expect_screen "title screen after resize" "$title_screen" "1,18"
  reach_menu
  local shell_pid program_pid
  shell_pid=$(tmux -L "$socket" display-message -p -t test '#{pane_pid}')
  program_pid=$(pgrep -P "$shell_pid")
  if [[ -n $program_pid ]]; then
    kill -TERM "$program_pid"
    expect_row "SIGTERM" "*Break*"
    expect_row "SIGTERM" "rc=130"
    expect_terminal_restored "SIGTERM"
  else
    fail "SIGTERM: the program's process was not found"
  fi
  tmux -L "$socket" kill-server 2>/dev/null
}

# A terminal that goes away without a hang-up signal (the program is not in
# the terminal's session) must end the program, not leave it spinning.
run_terminal_gone() {
  local folder=$work/gone
  mkdir "$folder"
  echo "terminal gone"
  use_socket gone
  tmux -L "$socket" -f /dev/null new-session -d -s test -x 80 -y 25 -c "$folder" \
    env -i PATH="$PATH" LANG=C.UTF-8 TERM=screen-256color setsid -w "$binary"
  expect_screen "title screen" "$title_screen" "1,18"
  local starter_pid program_pid state
  starter_pid=$(tmux -L "$socket" display-message -p -t test '#{pane_pid}')
  program_pid=$(pgrep -P "$starter_pid")
  tmux -L "$socket" kill-server
  local deadline=$((SECONDS + patience_seconds))
  while state=$(ps -o stat= -p "$program_pid") && [[ $state != Z* ]]; do
    if ((SECONDS >= deadline)); then
      fail "terminal gone: the program did not end (state $state)"
      kill -KILL "$program_pid"
      return
    fi
    sleep 0.05
  done
}

for terminal_type in screen-256color tmux-256color; do
  run_suite "$terminal_type"
done
run_terminal_gone

if ((failures > 0)); then
  echo "$failures terminal check(s) failed" >&2
  exit 1
fi
echo "all terminal checks passed"
