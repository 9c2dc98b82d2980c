#!/bin/bash
# With a Russian keyboard layout, whose letter keys type Cyrillic, the key where a US keyboard has
# A saves the game to slot A and the one where it has Z goes on working as Z: the window takes
# the command letters from the keys' positions when the layout types another alphabet.
#   other_alphabet.sh QUADRIMOSAIC QUADRIMOSAIC-SCRIPT
set -u
. "$(dirname "$0")/xvfb_session.bash"
begin_window_test "$@"
if ! command -v setxkbmap >/dev/null 2>&1; then
    echo "SKIP: setxkbmap is not installed (scripts/bootstrap installs it)"
    exit 0
fi
mkdir -p "$WORK/window"
setxkbmap -layout ru || fail "setxkbmap failed"
# Where a US keyboard has A, the Russian layout has ef: the check that the layout is in force. Some
# X servers (Xvfb in some containers) take no keymap at all; there the test cannot be made.
if ! xmodmap -pke | grep -q '^keycode  38 = Cyrillic_ef'; then
    echo "SKIP: this X server keeps its keymap ($(xmodmap -pke | grep '^keycode  38')): no Russian layout to test with"
    exit 0
fi

start_game "$WORK/window"
wait_idle
mark=$(log_lines)
keys Return
wait_idle "$mark"
mark=$(log_lines)
# Up then Down: whichever row the blank is on, at least one of them moves a block; then the key at
# A's position, ef.
keys Up Down Cyrillic_ef
wait_idle "$mark"
saved="$WORK/window/vemka\$A.dat"
for _ in $(seq 50); do
    [ -f "$saved" ] && break
    sleep 0.1
done
[ -f "$saved" ] || fail "the key at A's position saved no game to slot A"
[ "$(wc -l <"$saved")" = 88 ] || fail "the saved game has $(wc -l <"$saved") lines, not 88"
keys Escape Escape
wait_held
keys space
wait_game_end
[ "$STATUS" = 0 ] || fail "status $STATUS"
echo "PASS: the key at A's position saves to slot A with a Russian layout"
