#!/bin/bash
# Closing the game while it saves: the close waits until the save has put the new game in its
# slot, whole, and the game then leaves as a close always does (the exit box, status 0); nothing
# is left beside the slot.
#   close_during_save.sh QUADRIMOSAIC QUADRIMOSAIC-SCRIPT
set -u
. "$(dirname "$0")/xvfb_session.bash"
begin_window_test "$@"
mkdir -p "$WORK/window" "$WORK/runner"
printf 'idle\nkey Esc\n' >"$WORK/runner/esc.script"
(cd "$WORK/runner" && "$RUNNER" esc.script >exit-box.txt) || fail "the runner failed"

start_game "$WORK/window"
wait_idle
mark=$(log_lines)
keys Return
wait_idle "$mark"

# A, and the close as soon as the saving message is on the screen: the save's writes, paced as
# the player sees them, take a fifth of a second after it.
mark=$(log_lines)
xdotool key a
for _ in $(seq 400); do
    tail -n +"$((mark + 1))" "$GAME_DIR/stderr.txt" | grep -q '^frame ' && break
    sleep 0.005
done
kill -TERM "$GAME_PID"
wait_game_end
[ "$STATUS" = 0 ] || fail "closing during a save gave status $STATUS"
cmp -s "$WORK/window/stdout.txt" "$WORK/runner/exit-box.txt" || fail "the close did not leave the exit box"

saved="$WORK/window/vemka\$A.dat"
[ -f "$saved" ] || fail "the save was dropped: no game in slot A"
[ "$(wc -l <"$saved")" = 88 ] || fail "slot A holds $(wc -l <"$saved") lines, not 88"
grep -qv $'^[ -][0-9]\\+ \r$' "$saved" && fail "a line of slot A is not a number"
left=$(cd "$WORK/window" && ls | grep -v -x -e stdout.txt -e stderr.txt -e 'vemka$A.dat')
[ -z "$left" ] || fail "left beside the slot: $left"
echo "PASS"
