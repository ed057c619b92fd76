#!/usr/bin/env bash
# Starts the game in Xvfb with a fresh settings location, checks the window's client size,
# opens every bonus page and the help page and returns with Escape, checks that nothing runs
# while a page, the picture puzzle or the slide puzzle waits for the player, starts and leaves
# a level and opens the help page with the keyboard alone, plays one match-game move (the
# hint's), one Blok removal, one Bagage move and one slide with keys only, then closes the
# game with its exit button and expects exit status 0 and a written settings file.
set -euo pipefail
bin=$1
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
shots=${ROLVEX_E2E_SHOTS:-$work/shots}
mkdir -p "$shots"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and tells us its number.
exec 3<> <(:)
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 display <&3 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$display
unset QT_QPA_PLATFORM

ini=$work/settings/rolvex.ini
# The puzzle aid writes what a player reads off the screen (the hint's cells) to the log.
ROLVEX_PUZZLE_AID=1 "$bin" "inifilename=$ini" >"$work/game.log" 2>&1 &
game=$!
pids+=($game)

win=$(timeout 10 xdotool search --sync --onlyvisible --name '^Rolvex' | head -n1) || {
  echo "no game window"; cat "$work/game.log"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$win")"
echo "window $win: ${WIDTH}x${HEIGHT}"
[ "$WIDTH" = 708 ] && [ "$HEIGHT" = 556 ] || { echo "client size ${WIDTH}x${HEIGHT}, want 708x556"; exit 1; }

shot() { import -window "$win" "$shots/$1.png"; }
differs() { # number of pixels that differ between two shots
  compare -metric AE "$shots/$1.png" "$shots/$2.png" null: 2>&1 | sed 's/[^0-9].*//' || true
}
click() { # a point of the page (the page starts 4 pixels in from the client area)
  xdotool mousemove --window "$win" $(( $1 + 4 )) $(( $2 + 4 )) click 1
  sleep 0.4
}
escape() {
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key --clearmodifiers Escape
  sleep 0.4
}

xdotool mousemove --window "$win" 700 10  # off the buttons, so no hover frame
cpu() { awk '{print $14 + $15}' "/proc/$game/stat"; }
# expect_idle SECONDS WHAT: WHAT may use no CPU time (one clock tick at most) for SECONDS.
# Work that follows a page's first show (pictures made, art released a few seconds after
# its last use) ends within a second here, several under a sanitizer: first wait until
# four whole seconds pass without CPU time (30 s at most).
expect_idle() {
  local quiet=0 before after
  for _ in $(seq 30); do
    before=$(cpu); sleep 1
    if [ "$(cpu)" = "$before" ]; then quiet=$((quiet + 1)); else quiet=0; fi
    [ $quiet -ge 4 ] && break
  done
  before=$(cpu); sleep "$1"; after=$(cpu)
  echo "CPU time with $2 idle for $1 s: $(( (after - before) * 10 )) ms"
  [ $(( after - before )) -le 1 ] || { echo "$2 uses CPU time while idle"; exit 1; }
}
# Nothing moves on the start page, so nothing may run: no CPU time while idle.
expect_idle 3 "the start page"
shot start
# Each page button with the name of its page: five bonus pages and the help page.
for b in "120 186 gods" "120 217 blok" "120 248 toyrail" "120 279 bane" "120 310 bagage" "150 92 help"; do
  set -- $b
  click "$1" "$2"
  xdotool mousemove --window "$win" 700 10
  sleep 0.2
  shot "$3"
  d=$(differs start "$3")
  echo "$3: $d pixels differ from the start page"
  [ "${d:-0}" -gt 20000 ] || { echo "page $3 did not open"; exit 1; }
  # A freight yard waiting for its first key and a dealt luggage or sign board waiting for
  # its player have nothing to move: nothing may run.
  if [ "$3" = gods ] || [ "$3" = bagage ] || [ "$3" = blok ]; then
    expect_idle 2 "the $3 page"
  fi
  if [ "$3" = toyrail ]; then
    # The toy train runs (after its horn), is stopped, and then nothing may run.
    click 306 525  # TintoyStartBtn
    sleep 4
    shot toyrail-running
    d=$(differs toyrail toyrail-running)
    echo "toyrail: $d pixels differ while the train runs"
    [ "${d:-0}" -gt 500 ] || { echo "the toy train did not start"; exit 1; }
    click 306 525
    xdotool mousemove --window "$win" 700 10
    sleep 1
    expect_idle 3 "the toy railway page with the train stopped"
    # The tin toy opens the picture puzzle; waiting for its first click, nothing may run.
    windows=$(xdotool search --onlyvisible --pid "$game" | wc -l)
    click 560 450
    xdotool mousemove --window "$win" 700 10
    sleep 1
    [ "$(xdotool search --onlyvisible --pid "$game" | wc -l)" -gt "$windows" ] || {
      echo "the tin toy did not open the picture puzzle"; exit 1; }
    expect_idle 3 "the picture puzzle"
  fi
  escape
  shot "back-$3"
  d=$(differs start "back-$3")
  [ "${d:-1}" -lt 2000 ] || { echo "Escape on $3 did not return to the start page ($d pixels differ)"; exit 1; }
done

# The slide puzzle box on the start page opens the puzzle; once its shuffle has run, it
# waits for a move and nothing may run.
windows=$(xdotool search --onlyvisible --pid "$game" | wc -l)
click 230 200  # bonuslabel
xdotool mousemove --window "$win" 700 10
sleep 4
[ "$(xdotool search --onlyvisible --pid "$game" | wc -l)" -gt "$windows" ] || {
  echo "the slide puzzle did not open"; exit 1; }
expect_idle 3 "the shuffled slide puzzle"
# It opened beside the main window; moved further aside, as a player would drag it, it
# stays open while the game is played and closed.
for w in $(xdotool search --onlyvisible --pid "$game"); do
  [ "$w" = "$win" ] || xdotool windowmove "$w" 760 40
done
sleep 0.3

# The Bane page runs nothing until a release on its board starts the reminders.
click 120 279
xdotool mousemove --window "$win" 700 10
sleep 0.5
expect_idle 3 "the Bane page"
escape

# The keyboard alone. Escape from a page gives the focus back to the button that opened
# it: Return opens the Bane page again, and Escape comes back. Shift+Tab walks up the column
# of buttons to "Start", Return starts the level and Escape leaves it (its clock has not
# started), which puts the focus on the language; two Tabs and Return open the help page,
# and Escape comes back.
key() {
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key --clearmodifiers "$@"
  sleep 0.6
}
key Return
shot keys-bane
d=$(differs start keys-bane)
[ "${d:-0}" -gt 20000 ] || { echo "Return did not open the Bane page again from its button"; exit 1; }
key Escape
for _ in 1 2 3 4 5 6; do key shift+Tab; done
key Return
shot keys-level
d=$(differs start keys-level)
[ "${d:-0}" -gt 20000 ] || { echo "Shift+Tab and Return did not start a level"; exit 1; }
key Escape
shot keys-back
d=$(differs start keys-back)
[ "${d:-1}" -lt 2000 ] || { echo "Escape did not leave the level ($d pixels differ)"; exit 1; }
key Tab
key Tab
key Return
shot keys-help
d=$(differs start keys-help)
[ "${d:-0}" -gt 20000 ] || { echo "Tab, Tab and Return did not open the help page"; exit 1; }
key Escape
echo "keyboard: the Bane page opened again from its button, a level started and left, the help page opened and closed"

# Boards played with keys alone. crop X Y W H NAME: a part of a shot (page coordinates).
crop() { convert "$shots/$5.png" -crop "$3x$4+$(( $1 + 4 ))+$(( $2 + 4 ))" +repage "$shots/$5-part.png"; }
part_differs() { compare -metric AE "$shots/$1-part.png" "$shots/$2-part.png" null: 2>&1 | sed 's/[^0-9].*//' || true; }
fast() { # keys at a player's quick pace
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key --clearmodifiers --delay 120 "$@"
  sleep 0.3
}
repeat() { local n=$1; shift; [ "$n" -gt 0 ] && fast $(for _ in $(seq "$n"); do echo "$@"; done) || true; }

# The match game: the start button starts the level; H writes the hint's swap; the cursor
# goes to the top-left corner (the arrows stop at the edges), walks to the hint's first
# cell, Return picks the icon up and the arrow towards the second swaps them.
click 150 55  # StartupBtn
xdotool mousemove --window "$win" 700 10
sleep 1.5
key h
hint=$(grep '^hint ' "$work/game.log" | tail -n1) || true
[ -n "$hint" ] || { echo "H gave no hint"; cat "$work/game.log"; exit 1; }
set -- $hint
ac=$2; ar=$3; bc=$4; br=$5
echo "match game: the hint swaps ($ac, $ar) and ($bc, $br)"
sleep 1.2
shot match-before
repeat 13 Left
repeat 10 Up
repeat "$ac" Right
repeat "$ar" Down
fast Return
sleep 1.5  # the first press starts the clock, which sets the scene first
if [ "$bc" -gt "$ac" ]; then way=Right; elif [ "$bc" -lt "$ac" ]; then way=Left
elif [ "$br" -gt "$ar" ]; then way=Down; else way=Up; fi
fast "$way"
sleep 3
# A click beside the board puts the cursor away, so that only the board's own change counts.
click 60 150
xdotool mousemove --window "$win" 700 10
sleep 0.3
shot match-after
crop 154 0 546 420 match-before; crop 154 0 546 420 match-after
d=$(part_differs match-before match-after)
echo "match game: $d board pixels changed by the move"
[ "${d:-0}" -gt 300 ] || { echo "the keys made no move on the match board"; exit 1; }
# Escape asks whether to leave the running level; Y in the question's window answers yes.
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --clearmodifiers Escape
sleep 0.6
slidewin=
for w in $(xdotool search --onlyvisible --pid "$game"); do
  case "$(xdotool getwindowname "$w")" in *puslespil*|*puzzle*) slidewin=$w ;; esac
done
question=$(xdotool search --onlyvisible --pid "$game" | grep -vx -e "$win" -e "${slidewin:-none}" | head -n1) || true
[ -n "$question" ] || { echo "Escape did not ask whether to leave the level"; exit 1; }
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key --clearmodifiers y
sleep 1
shot match-left
d=$(differs start match-left)
[ "${d:-1}" -lt 2000 ] || { echo "Escape and Y did not leave the level ($d pixels differ)"; exit 1; }

# Blok: the cursor to the bottom-left corner, then along the bottom row until a Space
# takes a group down (a lone sign's Space changes nothing on the board).
click 120 217
xdotool mousemove --window "$win" 700 10
sleep 1
shot blok-open
d=$(differs start blok-open)
[ "${d:-0}" -gt 20000 ] || { echo "the Blok page did not open"; exit 1; }
repeat 14 Left
repeat 11 Down
removed=
for col in $(seq 0 13); do
  sleep 0.3
  shot blok-before; crop 56 88 489 384 blok-before
  fast space
  sleep 1
  shot blok-after; crop 56 88 489 384 blok-after
  d=$(part_differs blok-before blok-after)
  if [ "${d:-0}" -gt 200 ]; then removed=$col; break; fi
  fast Right
done
[ -n "$removed" ] || { echo "no Blok group was removed with Space"; exit 1; }
echo "Blok: Space removed the group at column $removed of the bottom row"
escape

# Bagage: Space on every cell in turn: the first suitcase is picked up and the next free
# cell it can reach takes it; the move's message appears under the board.
click 120 310
xdotool mousemove --window "$win" 700 10
sleep 1
shot bagage-before; crop 56 480 500 40 bagage-before
d=$(differs start bagage-before)
[ "${d:-0}" -gt 20000 ] || { echo "the Bagage page did not open"; exit 1; }
repeat 6 Left
repeat 6 Up
for row in $(seq 0 5); do
  if [ $((row % 2)) = 0 ]; then way=Right; else way=Left; fi
  fast space $way space $way space $way space $way space $way space Down
  sleep 0.3
done
sleep 1.5
shot bagage-after; crop 56 480 500 40 bagage-after
d=$(part_differs bagage-before bagage-after)
echo "Bagage: $d pixels of the message line changed"
[ "${d:-0}" -gt 100 ] || { echo "no Bagage move was made with keys"; exit 1; }
escape
shot bagage-left
d=$(differs start bagage-left)
[ "${d:-1}" -lt 2000 ] || { echo "Escape on the Bagage page did not return ($d pixels differ)"; exit 1; }

# The slide puzzle (still open beside the game): each of the four arrows in turn, a shot
# after each. Left undoes Right and Up undoes Down, so the slides are counted one by one;
# wherever the hole is, at least two of the four have a tile to move.
[ -n "$slidewin" ] || { echo "the slide puzzle window is gone"; exit 1; }
xdotool windowfocus --sync "$slidewin" 2>/dev/null || true
sleep 0.3
import -window "$slidewin" "$shots/slide-0.png"
slides=0; n=0
for key in Left Up Right Down; do
  xdotool key --clearmodifiers "$key"
  sleep 0.6
  n=$((n + 1))
  import -window "$slidewin" "$shots/slide-$n.png"
  d=$(differs "slide-$((n - 1))" "slide-$n")
  [ "${d:-0}" -gt 500 ] && slides=$((slides + 1))
done
echo "slide puzzle: the arrows slid $slides tiles"
[ "$slides" -ge 2 ] || { echo "the arrow keys slid no tile"; exit 1; }
echo "keyboard: a match-game move, a Blok removal, a Bagage move and a slide"

click 150 129  # ExitBtn
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then echo "the game did not close"; exit 1; fi
status=0; wait "$game" || status=$?
echo "exit status $status"
[ "$status" = 0 ] || { cat "$work/game.log"; exit 1; }
if [ -n "${ROLVEX_E2E_EXPECT_SETTINGS-1}" ] && [ ! -s "$ini" ]; then
  echo "the settings file was not written"; exit 1
fi
echo "smoke test passed"
