#!/bin/bash
# The signals that end the game, as the player's ways of leaving: SIGTERM (the window's close),
# SIGINT (Ctrl+C) and SIGHUP (the terminal that started the game closed) in the middle of a save
# each wait until the save has put the new game in its slot, whole, and the game then leaves as a
# close always does (the exit box, status 0), nothing left beside the slot. A standard output
# nobody reads (quadrimosaic | true) ends nothing: Esc still leaves the exit box in the window.
#   signals.sh QUADRIMOSAIC QUADRIMOSAIC-SCRIPT
set -u
. "$(dirname "$0")/xvfb_session.bash"
begin_window_test "$@"
mkdir -p "$WORK/runner"
printf 'idle\nkey Esc\n' >"$WORK/runner/esc.script"
(cd "$WORK/runner" && "$RUNNER" esc.script >exit-box.txt) || fail "the runner failed"

for signal in TERM INT HUP; do
    dir="$WORK/$signal"
    mkdir -p "$dir"
    # Job control keeps SIGINT live for a program started in the background, as it is for one
    # started at a prompt.
    set -m
    start_game "$dir"
    set +m
    wait_idle
    new_game

    # A, and the signal as soon as the saving message is on the screen: the save's writes, paced
    # as the player sees them, take a fifth of a second after it.
    mark=$(log_lines)
    xdotool key a
    wait_frame "$mark"
    kill -"$signal" "$GAME_PID"
    wait_game_end
    [ "$STATUS" = 0 ] || fail "SIG$signal during a save gave status $STATUS"
    cmp -s "$dir/stdout.txt" "$WORK/runner/exit-box.txt" || fail "SIG$signal did not leave the exit box"

    saved="$dir/vemka\$A.dat"
    [ -f "$saved" ] || fail "SIG$signal dropped the save: no game in slot A"
    [ "$(wc -l <"$saved")" = 88 ] || fail "after SIG$signal slot A holds $(wc -l <"$saved") lines, not 88"
    grep -qv $'^[ -][0-9]\\+ \r$' "$saved" && fail "after SIG$signal a line of slot A is not a number"
    left=$(cd "$dir" && ls -A | grep -v -x -e stdout.txt -e stderr.txt -e 'vemka$A.dat' -e .quadrimosaic.lock)
    [ -z "$left" ] || fail "after SIG$signal, left beside the slot: $left"
done

# The game's standard output a pipe whose reader has gone: writing the exit box there fails, and
# the window holds it all the same until a key.
GAME_DIR="$WORK/pipe"
mkdir -p "$GAME_DIR"
(cd "$GAME_DIR" && exec env QUADRIMOSAIC_FRAME_LOG=1 "$GAME" > >(true) 2>stderr.txt) &
GAME_PID=$!
WID=$(timeout 10 xdotool search --sync --name '^Quadrimosaic$' | head -1)
[ -n "$WID" ] || fail "the window did not appear"
xdotool windowfocus --sync "$WID"
wait_idle
keys Escape
wait_held
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "a closed standard output ended the game before the exit box was left"
keys space
wait_game_end
[ "$STATUS" = 0 ] || fail "the exit box over a closed standard output gave status $STATUS"
errors=$(game_errors)
[ -z "$errors" ] || fail "the game wrote to standard error: $errors"
echo "PASS"
