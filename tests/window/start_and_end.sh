#!/bin/bash
# The ways the window program starts and ends: from the desktop entry it plays in the player's data
# directory, made when missing; Ctrl+C in the terminal leaves through the exit screen with status
# 0, as Esc does.
#   start_and_end.sh QUADRIMOSAIC QUADRIMOSAIC-SCRIPT
set -u
. "$(dirname "$0")/xvfb_session.bash"
begin_window_test "$@"
printf 'idle\nkey Esc\n' >"$WORK/esc.script"
(cd "$WORK" && "$RUNNER" esc.script >exit-box.txt) || fail "the runner failed"

# From the desktop entry: the data directory is made, and the game runs in it.
mkdir -p "$WORK/desktop"
GAME_ARGS=(--desktop)
start_game "$WORK/desktop" XDG_DATA_HOME="$WORK/desktop/data"
GAME_ARGS=()
wait_idle
[ "$(readlink "/proc/$GAME_PID/cwd")" = "$WORK/desktop/data/quadrimosaic" ] ||
    fail "from the desktop entry the game runs in $(readlink "/proc/$GAME_PID/cwd")"
keys Escape
wait_held
keys space
wait_game_end
[ "$STATUS" = 0 ] || fail "Esc on the options screen gave status $STATUS"
cmp -s "$WORK/desktop/stdout.txt" "$WORK/exit-box.txt" || fail "Esc did not leave the exit box"

# Ctrl+C in the terminal, during play. Job control keeps Ctrl+C live for a program started in
# the background, as it is for one started at a prompt.
mkdir -p "$WORK/interrupt"
set -m
start_game "$WORK/interrupt"
set +m
wait_idle
new_game
kill -INT "$GAME_PID"
wait_game_end
[ "$STATUS" = 0 ] || fail "Ctrl+C gave status $STATUS"
cmp -s "$WORK/interrupt/stdout.txt" "$WORK/exit-box.txt" || fail "Ctrl+C did not leave the exit box"
echo "PASS"
