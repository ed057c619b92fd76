#!/usr/bin/env bash
# Real-sound test of PulseSoundPlayer: a private PulseAudio with a null sink, its monitor
# recorded with parec while sound_probe plays segments of tog.wav; sox measures what came out.
# Usage: real_sound_test.sh <sound_probe> <tog.wav> [<game_sound_probe>]
# With the game's probe it also plays through the game's sound service with the sound
# option off (nothing may be heard) and on. Last, the server is stopped while a sound plays.
# Exits 77 (skipped) when PulseAudio, parec or sox is missing or the server will not start.
# Every measure of time (how long a sound is heard, when its end is reported) is the best
# of up to three runs, so that a machine busy with other work does not fail the test: each
# assertion passes when it held in one of the runs, and a run is repeated only while one
# has not held yet. The bounds leave room for a late wake-up.
set -u

probe=$1
wav=$2
game_probe=${3:-}
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
failures=0
runs=3

# expect NAME STATUS MESSAGE: one assertion of the check that best_of runs; it holds when
# STATUS is 0, else MESSAGE says what this run saw.
declare -A held=() seen=()
expect() {
  seen[$1]=1
  if [ "$2" -eq 0 ]; then held[$1]=1; else seen[$1]="$3"; fi
}
# best_of COMMAND...: runs a check up to $runs times, until each of its assertions has held
# in some run; those that never held fail with what the last run saw.
best_of() {
  local run name open
  held=() seen=()
  for run in $(seq "$runs"); do
    "$@"
    open=0
    for name in "${!seen[@]}"; do [ -n "${held[$name]:-}" ] || open=1; done
    [ "$open" -eq 0 ] && break
    echo "  (run $run of $runs: not every assertion held yet)"
  done
  for name in "${!seen[@]}"; do [ -n "${held[$name]:-}" ] || fail "$name: ${seen[$name]}"; done
}

for tool in pulseaudio pactl parec sox soxi; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -r "$wav" ] || { echo "FAIL: no $wav"; exit 1; }

work=$(mktemp -d /tmp/rolvex-sound.XXXXXX)
pa_pid=
rec_pid=
keeper_pid=
cleanup() {
  [ -n "$rec_pid" ] && kill "$rec_pid" 2>/dev/null
  [ -n "$keeper_pid" ] && kill "$keeper_pid" 2>/dev/null && wait "$keeper_pid" 2>/dev/null
  [ -n "$pa_pid" ] && kill "$pa_pid" 2>/dev/null && wait "$pa_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Everything private: the server's runtime and state folders, its socket, even HOME (where
# PulseAudio keeps its cookie), so neither a desktop's sound server nor another test run
# is touched.
mkdir -m 700 "$work/run" "$work/state" "$work/home"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run PULSE_RUNTIME_PATH=$work/run/pulse
export PULSE_STATE_PATH=$work/state PULSE_SERVER=unix:$work/native
unset DISPLAY
# -n: no default script, only the two modules named here; a null sink plays in real time
# and its monitor hands back exactly what was played.
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no \
  --disable-shm=yes --log-target=file:"$work/pulse.log" \
  -L "module-null-sink sink_name=rolvex_null rate=44100" \
  -L "module-native-protocol-unix socket=$work/native auth-anonymous=1" &
pa_pid=$!
# A busy machine may take a few seconds to start it.
for _ in $(seq 150); do
  pactl info >/dev/null 2>&1 && break
  kill -0 "$pa_pid" 2>/dev/null || break
  sleep 0.1
done
pactl info >/dev/null 2>&1 || skip "PulseAudio did not start: $(tail -n 3 "$work/pulse.log" 2>/dev/null)"

# A null sink with no client asking for low latency renders two seconds ahead at a time,
# which would swallow short sounds in bursts and delay their end. A listener asking for
# 20 ms, kept for the whole test, makes it play in real time; its first long block must
# run out before the measuring starts.
parec -d rolvex_null.monitor --raw --latency-msec=20 >/dev/null &
keeper_pid=$!
sleep 2.5

# record NAME COMMAND...: records the monitor while COMMAND runs, into NAME.wav.
record() {
  local name=$1
  shift
  parec -d rolvex_null.monitor --raw --format=s16le --rate=44100 --channels=1 \
    --latency-msec=20 >"$work/$name.raw" &
  rec_pid=$!
  # Recording once the monitor's silence comes in, however long a busy machine takes.
  for _ in $(seq 100); do
    [ -s "$work/$name.raw" ] && break
    sleep 0.05
  done
  sleep 0.2
  "$@" >"$work/$name.out"
  local rc=$?
  sleep 0.5
  kill -INT "$rec_pid"
  wait "$rec_pid" 2>/dev/null
  rec_pid=
  sox -t raw -r 44100 -e signed -b 16 -c 1 "$work/$name.raw" "$work/$name.wav"
  return $rc
}

# Milliseconds from the first to the last sample above -45 dBFS, and the peak (0..1).
heard_ms() {
  sox "$1" "$1.trim.wav" silence 1 0.001 -45d reverse silence 1 0.001 -45d reverse
  sox "$1.trim.wav" -n stat 2>&1 | awk '/^Length/ { printf "%d\n", $3 * 1000 + 0.5 }'
}
# Milliseconds of silence before the first sample above -45 dBFS.
lead_ms() {
  sox "$1" "$1.lead.wav" silence 1 0.001 -45d
  awk -v a="$(soxi -D "$1")" -v b="$(soxi -D "$1.lead.wav")" 'BEGIN { printf "%d\n", (a - b) * 1000 + 0.5 }'
}
peak() { sox "$1" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }'; }

# What the file holds in a segment, measured the same way.
reference() {
  local from=$1 to=$2
  sox "$wav" "$work/ref-$from.wav" trim "$(awk -v v="$from" 'BEGIN { print v / 1000 }')" \
    ="$(awk -v v="$to" 'BEGIN { print v / 1000 }')"
  echo "$work/ref-$from.wav"
}

within() {  # within VALUE EXPECTED TOLERANCE
  awk -v v="$1" -v e="$2" -v t="$3" 'BEGIN { exit !(v >= e - t && v <= e + t) }'
}

check_segment() {  # check_segment NAME FROM TO TOLERANCE_MS
  local name=$1 from=$2 to=$3 tolerance=$4
  record "$name" "$probe" "$wav" "notify:$from:$to"
  expect "$name: the probe" $? "did not finish: $(cat "$work/$name.out")"
  local ref got want ref_peak got_peak report
  ref=$(reference "$from" "$to")
  want=$(heard_ms "$ref")
  got=$(heard_ms "$work/$name.wav")
  ref_peak=$(peak "$ref")
  got_peak=$(peak "$work/$name.wav")
  report=$(awk '/^finished/ { print $2 }' "$work/$name.out")
  echo "$name: heard $got ms (file: $want ms), peak $got_peak (file: $ref_peak), finished after ${report:-no} ms"
  within "$got" "$want" "$tolerance"
  expect "$name: length heard" $? "heard $got ms, expected $want +- $tolerance"
  # The samples pass unchanged: the same peak, give or take the edge ramps and mixing.
  awk -v g="$got_peak" -v r="$ref_peak" 'BEGIN { exit !(g > r * 0.85 && g < r * 1.15) }'
  expect "$name: peak" $? "peak $got_peak, expected about $ref_peak"
  # The end is reported once the segment has been heard, and soon after.
  local length=$((to - from))
  awk -v r="$report" -v l="$length" 'BEGIN { exit !(r != "" && r >= l && r <= l + 700) }'
  expect "$name: end reported" $? "finished after ${report:-no report} ms for a $length ms segment"
}

span_of() { awk '/^span/ { print $2 }' "$work/$1.out"; }

# The player opened but never asked to play: nothing heard.
record quiet "$probe" "$wav" wait:1000
quiet=$(heard_ms "$work/quiet.wav")
echo "quiet: heard $quiet ms"
[ "$quiet" -eq 0 ] || fail "quiet: $quiet ms of sound recorded with nothing played"

# Connected and idle, the player's thread sleeps: not one wakeup in two seconds. The two
# seconds must lie within the probe's five, which a busy machine may stretch: a run in
# which the probe ended first measured nothing and is run again.
check_idle() {
  "$probe" "$wav" wait:5000 >"$work/idle.out" &
  local idle_pid=$! idle_task status before after
  sleep 1
  idle_task=$(grep -lx rolvex-sound /proc/"$idle_pid"/task/*/comm 2>/dev/null | head -n 1)
  [ -n "$idle_task" ]
  expect "idle: the player's thread" $? "(rolvex-sound) is not there"
  if [ -n "$idle_task" ]; then
    status=$(dirname "$idle_task")/status
    before=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$status" 2>/dev/null)
    sleep 2
    after=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$status" 2>/dev/null)
    if [ -n "$before" ] && [ -n "$after" ]; then
      echo "idle: the player's thread woke $((after - before)) times in 2 s"
      [ "$((after - before))" -eq 0 ]
      expect "idle: wake-ups" $? "the player's thread woke $((after - before)) times in 2 s"
    else
      expect "idle: wake-ups" 1 "the probe ended before the two seconds were measured"
    fi
  fi
  wait "$idle_pid"
  expect "idle: the probe" $? "failed: $(cat "$work/idle.out")"
}
best_of check_idle

# A short sound (two icons exchanged) and the long warning bell.
best_of check_segment short 13618 13866 30
best_of check_segment bell 5654 10500 60

# The bell, asked with notify, cut off after half a second by the short sound: about half a
# second of bell and then the short sound are heard, not the bell's 4.8 s, and only the
# short sound is reported.
check_cut() {
  record cut "$probe" "$wav" cue:5654:10500 wait:500 notify:13618:13866
  expect "cut: the probe" $? "did not finish: $(cat "$work/cut.out")"
  local short_ref want got reports
  short_ref=$(reference 13618 13866)
  want=$(($(span_of cut) - $(lead_ms "$(reference 5654 6154)") + $(lead_ms "$short_ref") + $(heard_ms "$short_ref")))
  got=$(heard_ms "$work/cut.wav")
  echo "cut: heard $got ms (expected about $want)"
  within "$got" "$want" 120
  expect "cut: length heard" $? "heard $got ms, expected about $want"
  reports=$(grep -cE '^(finished|failed)' "$work/cut.out")
  [ "$reports" -eq 1 ]
  expect "cut: reports" $? "$reports reports for one play heard to its end: $(cat "$work/cut.out")"
}
best_of check_cut

# A quick run of short sounds, as the horn sequence and rows of cleared cells play them:
# each new sound cuts off the last, and the last of the run is still heard. (Each sound
# has a stream of its own, which must start promptly every time.)
check_run() {
  local steps=() pulse_ref want got
  for _ in $(seq 12); do steps+=(play:13870:13905 wait:60); done
  record run "$probe" "$wav" "${steps[@]}" wait:300
  expect "run: the probe" $? "did not finish: $(cat "$work/run.out")"
  pulse_ref=$(reference 13870 13905)
  want=$(($(span_of run) + $(heard_ms "$pulse_ref")))
  got=$(heard_ms "$work/run.wav")
  echo "run: heard $got ms (expected about $want)"
  within "$got" "$want" 100
  expect "run: length heard" $? "heard $got ms, expected about $want"
}
best_of check_run

# The general sound option: off, neither a short sound nor the bell is heard although the
# file is open; on, the same service plays the short sound.
if [ -n "$game_probe" ]; then
  record option-off "$game_probe" "$(dirname "$wav")" off 1 16 || fail "option-off: the probe failed"
  got=$(heard_ms "$work/option-off.wav")
  echo "option off: heard $got ms ($(head -n 1 "$work/option-off.out"))"
  [ "$got" -eq 0 ] || fail "option off: $got ms of sound recorded"
  check_option_on() {
    record option-on "$game_probe" "$(dirname "$wav")" on 1
    expect "option on: the probe" $? "failed: $(cat "$work/option-on.out")"
    local want got
    want=$(heard_ms "$(reference 13618 13866)")
    got=$(heard_ms "$work/option-on.wav")
    echo "option on: heard $got ms (file: $want ms)"
    within "$got" "$want" 30
    expect "option on: length heard" $? "heard $got ms, expected $want"
  }
  best_of check_option_on
fi

# The server goes away while the bell plays: the play fails at once, neither reported as
# finished nor left to the watchdog (4.8 s of bell and a few seconds more).
"$probe" "$wav" notify:5654:10500 >"$work/gone.out" &
gone_pid=$!
sleep 1
kill "$keeper_pid" "$pa_pid" 2>/dev/null
wait "$keeper_pid" "$pa_pid" 2>/dev/null
keeper_pid=
pa_pid=
wait "$gone_pid"
gone_rc=$?
gone=$(awk '/^(finished|failed)/ { print $1, $2 }' "$work/gone.out")
echo "server gone: ${gone:-no report} (exit $gone_rc)"
if [ "$gone_rc" -ne 3 ] || ! awk -v t="${gone#failed }" 'BEGIN { exit !(t + 0 < 2500) }'; then
  fail "server gone: expected a failure within 2.5 s, got: $(cat "$work/gone.out")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
