#!/bin/bash
# The exit box stays in the window after the game has ended, as a PC's last screen stayed on its
# monitor (started from the desktop there is no terminal to read it in): it is still there a
# while later, a modifier key alone leaves it, and a key, a click or Ctrl+C then closes the window
# with status 0. Keys typed before the box came do not close it.
#   exit_screen.sh QUADRIMOSAIC QUADRIMOSAIC-SCRIPT
set -u
. "$(dirname "$0")/xvfb_session.bash"
begin_window_test "$@"
printf 'idle\nkey Esc\n' >"$WORK/esc.script"
(cd "$WORK" && "$RUNNER" esc.script >exit-box.txt) || fail "the runner failed"

# Starts a game in $WORK/$1, leaves it with Esc on the options screen and waits for the box.
end_game() {
    mkdir -p "$WORK/$1"
    start_game "$WORK/$1"
    wait_idle
    keys Escape
    wait_held
}

# The game has ended but the window stays, showing the 80-column box, until something is done.
end_game key
cmp -s "$WORK/key/stdout.txt" "$WORK/exit-box.txt" || fail "the terminal did not get the exit box at once"
sleep 2
kill -0 "$GAME_PID" 2>/dev/null || fail "the window closed by itself"
window_picture 640 200 "$WORK/key/box.png"
lit=$(convert "$WORK/key/box.png" -fill white +opaque black -format '%[fx:int(mean*w*h)]' info:)
# The box of 23 rows of 80 columns, thick with text, lights far more than a blank screen's cursor.
[ "$lit" -gt 10000 ] || fail "the window shows only $lit lit pixels, not the exit box"
keys Shift_L
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "Shift alone closed the window"
keys space
wait_game_end
[ "$STATUS" = 0 ] || fail "a key on the exit box gave status $STATUS"

end_game click
xdotool mousemove --window "$WID" 480 360 click 1
wait_game_end
[ "$STATUS" = 0 ] || fail "a click on the exit box gave status $STATUS"

end_game interrupt
kill -INT "$GAME_PID"
wait_game_end
[ "$STATUS" = 0 ] || fail "Ctrl+C on the exit box gave status $STATUS"

# Esc, and a key typed before the box is drawn: the box still stays.
mkdir -p "$WORK/ahead"
start_game "$WORK/ahead"
wait_idle
xdotool key Escape Return
wait_held
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "a key typed ahead closed the exit box"
keys space
wait_game_end
errors=$(game_errors)
[ -z "$errors" ] || fail "the game wrote to standard error: $errors"
echo "PASS"
