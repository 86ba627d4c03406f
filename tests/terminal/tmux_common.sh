# What the real-terminal checks share: the binary from the first argument, a
# tmux server of their own with a work folder, failure counting, a folder
# with the sample ledger DEMO, and the keys and pane of the session "test". Sourced by each check script after
# `set -u`; the caller names the server with `socket_name`.

if [[ $# -ne 1 || ! -x $1 ]]; then
  echo "usage: $0 path/to/brambledge" >&2
  exit 1
fi
binary=$(realpath "$1")
if ! command -v tmux >/dev/null; then
  echo "FAIL: tmux is not installed; the terminal tests need it (apt-get install tmux)" >&2
  exit 1
fi

work=$(mktemp -d)
failures=0
patience_seconds=30  # a wait, not a timing check: generous for a loaded machine

# Each tmux server gets a socket of its own: a new server on the socket of
# one just killed can find it still shutting down and exit at once.
sockets=()
use_socket() {
  socket="$socket_name-$1-$$"
  sockets+=("$socket")
}
use_socket main

cleanup() {
  local each
  for each in "${sockets[@]}"; do tmux -L "$each" kill-server 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Makes the folder $work/pane, goes into it and writes the sample ledger
# DEMO there with the brambledge-sample beside the binary.
enter_demo_folder() {
  local sample_tool
  sample_tool=$(dirname "$binary")/brambledge-sample
  if [[ ! -x $sample_tool ]]; then
    echo "FAIL: $sample_tool is missing; build it first" >&2
    exit 1
  fi
  folder=$work/pane
  mkdir "$folder"
  cd "$folder" || exit 1
  "$sample_tool" >/dev/null || fail "the sample ledger was not written"
}

keys() { tmux -L "$socket" send-keys -t test "$@"; }
pane() { tmux -L "$socket" capture-pane -p -t test; }

# Runs `check` (a command and its arguments) until it succeeds. When the
# patience runs out first: fails with `what`, shows the pane, returns 1.
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + patience_seconds))
  until "$@"; do
    if ((SECONDS >= deadline)); then
      fail "$what"
      echo "the pane:" >&2
      pane >&2
      return 1
    fi
    sleep 0.05
  done
}

# True when some row of the pane, trailing blanks dropped, is `text` (a grep
# pattern when `how` is -E, else a fixed text).
row_reads() {
  local text=$1 how=${2:--F}
  pane | sed 's/ *$//' | grep -qx "$how" -- "$text"
}

# Waits until some row of the pane reads `text`, as row_reads has it.
expect_row() {
  local what=$1 text=$2 how=${3:--F}
  wait_for "$what: no row reads '$text'" row_reads "$text" "$how"
}

# A shell of its own in the pane, with no start-up files: bash in an 80x25
# session "test" on the current socket, in `folder`, for a terminal of type
# `terminal_type`. Waits for its prompt and keeps its terminal settings in
# stty.before.
start_shell() {
  local folder=$1 terminal_type=$2
  tmux -L "$socket" -f /dev/null new-session -d -s test -x 80 -y 25 -c "$folder" \
    env -i HOME="$folder" PATH="$PATH" LANG=C.UTF-8 TERM="$terminal_type" PS1='$ ' \
    bash --norc --noprofile +o history -i
  tmux -L "$socket" set-option -g status off >/dev/null
  expect_row "shell" '$'
  keys "stty -g > stty.before" Enter
}

# The shell's terminal settings are as they were before the program ran.
expect_terminal_restored() {
  local what=$1
  keys "clear; stty -g > stty.after; cmp -s stty.before stty.after && echo TERMINAL \"AS BEFORE\"" Enter
  expect_row "$what: terminal restored" "TERMINAL AS BEFORE"
}

# Records of 128 bytes as the program stores them: the fields padded with
# blanks to their widths, then zero bytes.
journal_record() {
  printf '%-8s%-20s%-10s%-2s%-2s' "$1" "$2" "$3" "$4" "$5"
  head -c 86 /dev/zero
}
account_record() {
  printf '%-2s%-20s%-1s' "$1" "$2" "$3"
  head -c 105 /dev/zero
}
company_record() {
  printf '%-40s%-4s' "$1" "$2"
  head -c 84 /dev/zero
}
