#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the real game the way its Quit button does: it exits
# with status 0 and the settings file has been saved (version value and window lines).
#   signal_save.sh ROLVEX_BINARY
set -euo pipefail
set -m  # background jobs of their own, so SIGINT reaches the game and is not ignored
bin=$1
scratch=$(mktemp -d /tmp/rolvex-signals.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen ROLVEX_REPORT_FIRST_PAINT=1

fail() { echo "FAIL: $*" >&2; exit 1; }

for sig in TERM INT HUP; do
  ini=$scratch/$sig.ini
  printf '[Rolvex]\r\n[USER]\r\n[FORM]\r\n' >"$ini"
  mkfifo "$scratch/$sig.out"
  "$bin" "inifilename=$ini" >"$scratch/$sig.out" 2>"$scratch/$sig.err" &
  pid=$!
  exec 3<"$scratch/$sig.out"
  line=
  read -t 60 -r line <&3 || true
  [[ $line == painted* ]] || { kill -KILL $pid 2>/dev/null; cat "$scratch/$sig.err"; fail "SIG$sig: no first frame"; }
  kill -"$sig" $pid
  rc=0
  wait $pid || rc=$?
  exec 3<&-
  [ $rc -eq 0 ] || { cat "$scratch/$sig.err"; fail "SIG$sig: exit status $rc, not a normal close"; }
  grep -aq '^U:VER' "$ini" || fail "SIG$sig: the settings were not saved"
  grep -aq '^F:Form1' "$ini" || fail "SIG$sig: the window state was not saved"
  echo "SIG$sig: saved and closed"
done
