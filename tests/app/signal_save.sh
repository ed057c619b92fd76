#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the real game the way its Quit button does: it exits
# with status 0 and the settings file has been saved (version value and window lines).
# They do so at any moment, also while a start-up message waits for OK before the main
# window is up: a second copy started on a link to the first copy's file, a settings
# file that is somebody's document, a settings name that is a folder. Those copies save
# nothing, and the files stay as they were.
#   signal_save.sh ROLVEX_BINARY
set -euo pipefail
set -m  # background jobs of their own, so SIGINT reaches the game and is not ignored
bin=$1
scratch=$(mktemp -d /tmp/rolvex-signals.XXXXXX)
# A failure leaves no copy of the game running behind it.
trap 'status=$?; for job in $(jobs -p); do kill -KILL "$job" 2>/dev/null || true; done; rm -rf "$scratch"; exit $status' EXIT
export XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen ROLVEX_REPORT_FIRST_PAINT=1

fail() { echo "FAIL: $*" >&2; exit 1; }

# start NAME ARGS...: runs the game in the background; its pid in $pid, its reports on
# the file descriptor ${fds[NAME]} (opened here).
declare -A fds
start() {
  local name=$1
  shift
  mkfifo "$scratch/$name.out"
  "$bin" "$@" >"$scratch/$name.out" 2>"$scratch/$name.err" &
  pid=$!
  exec {fd}<"$scratch/$name.out"
  fds[$name]=$fd
}
# expect NAME PID WORD: waits for the game's report that begins with WORD.
expect() {
  local line=
  read -t 60 -r line <&"${fds[$1]}" || true
  [[ $line == "$3"* ]] || { kill -KILL "$2" 2>/dev/null; cat "$scratch/$1.err"; fail "$1: no '$3' report"; }
}
# ends NAME PID SIG: sends the signal and waits for the game to end with status 0. One
# that is still running a minute later (waiting for OK) is killed and fails.
ends() {
  kill -"$3" "$2"
  (sleep 60; kill -KILL "$2") 2>/dev/null &
  local watchdog=$! rc=0
  wait "$2" || rc=$?
  kill -- -$watchdog 2>/dev/null || true
  wait $watchdog 2>/dev/null || true
  eval "exec ${fds[$1]}<&-"
  [ $rc -eq 0 ] || { cat "$scratch/$1.err"; fail "$1: exit status $rc after SIG$3, not a normal close"; }
}

for sig in TERM INT HUP; do
  ini=$scratch/$sig.ini
  printf '[Rolvex]\r\n[USER]\r\n[FORM]\r\n' >"$ini"
  start "$sig" "inifilename=$ini"
  expect "$sig" $pid painted
  ends "$sig" $pid $sig
  grep -aq '^U:VER' "$ini" || fail "SIG$sig: the settings were not saved"
  grep -aq '^F:Form1' "$ini" || fail "SIG$sig: the window state was not saved"
  echo "SIG$sig: saved and closed"
done

# A first copy plays on rolvex.ini; a second is started on a link to it, finds the file
# taken and says so before its main window is up. A signal ends it there, without an OK.
ini=$scratch/rolvex.ini
printf '[Rolvex]\r\n[USER]\r\n[FORM]\r\n' >"$ini"
ln -s "$ini" "$scratch/alias.ini"
start first "inifilename=$ini"
first=$pid
expect first $first painted
cp "$ini" "$scratch/before.ini"
for sig in TERM INT HUP; do
  start "second$sig" "inifilename=$scratch/alias.ini"
  expect "second$sig" $pid modal
  ends "second$sig" $pid $sig
  cmp -s "$ini" "$scratch/before.ini" || fail "second copy, SIG$sig: it wrote the first copy's file"
  echo "second copy, message open, SIG$sig: closed, nothing written"
done
ends first $first TERM
grep -aq '^F:Form1' "$ini" || fail "the first copy did not save after the second ones ended"

# Settings names the game refuses: somebody's document, a folder. The message is open when
# the signal comes; the game ends, and the file is byte for byte what it was.
printf 'Notes for Tuesday\r\n\r\nBuy a tin locomotive for the layout.\r\n' >"$scratch/notes.txt"
cp "$scratch/notes.txt" "$scratch/notes.before"
mkdir "$scratch/folder.ini"
for sig in TERM INT HUP; do
  for target in notes.txt folder.ini; do
    start "$target$sig" "inifilename=$scratch/$target"
    expect "$target$sig" $pid modal
    ends "$target$sig" $pid $sig
  done
  cmp -s "$scratch/notes.txt" "$scratch/notes.before" || fail "SIG$sig: the document was written over"
  [ -d "$scratch/folder.ini" ] && [ -z "$(ls -A "$scratch/folder.ini")" ] || fail "SIG$sig: the folder changed"
  [ ! -e "$scratch/notes.txt.lock" ] || fail "SIG$sig: a lock file was left behind"
  echo "refused settings file, message open, SIG$sig: closed, nothing written"
done
