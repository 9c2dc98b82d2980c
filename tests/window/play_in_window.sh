#!/bin/bash
# A game played in the real window under a virtual X server, as a player would: the first options
# screen must look as the script runner draws it (and, enlarged, as the runner shows the window), the game must sit at 0 % CPU while it waits,
# what a move draws part by part must be what the window painted afresh shows, and Enter, a move,
# Z, a save to A, Esc and Esc must leave a sound saved game, the exit box in the
# terminal and status 0.
#   play_in_window.sh QUADRIMOSAIC QUADRIMOSAIC-SCRIPT
set -u
. "$(dirname "$0")/xvfb_session.bash"
begin_window_test "$@"
mkdir -p "$WORK/window" "$WORK/runner"

# What the runner sees at the same moment, and what it leaves in the terminal at the end.
printf 'idle\nshot options.png\nshot options-960.png 960x720\nshot options-640.png 640x480\nkey Esc\n' >"$WORK/runner/first.script"
(cd "$WORK/runner" && "$RUNNER" first.script >exit-box.txt) || fail "the runner failed"

start_game "$WORK/window"
wait_idle

# The options screen is 40-column text: a 320 x 200 picture.
window_picture 320 200 "$WORK/window/options.png"
diff=$(differing_pixels "$WORK/window/options.png" "$WORK/runner/options.png")
[ "$diff" = 0 ] || fail "the window's options screen differs from the runner's in $diff pixels"
# The runner's pictures as the window shows them are the window's own, pixel for pixel.
import -window "$WID" "$WORK/window/options-960.png" || fail "cannot capture the window"
diff=$(differing_pixels "$WORK/window/options-960.png" "$WORK/runner/options-960.png")
[ "$diff" = 0 ] || fail "the window at 960 x 720 differs from the runner's picture of it in $diff pixels"

before=$(cpu_ticks)
sleep 5
after=$(cpu_ticks)
[ "$after" = "$before" ] || fail "the options screen used $((after - before)) ticks of CPU in 5 s"

# A window made smaller is painted afresh at its new size, as the runner shows a window that size.
xdotool windowsize "$WID" 640 480
diff=$(window_comes_to "$WORK/runner/options-640.png" "$WORK/window/options-640.png")
[ "$diff" = 0 ] || fail "the window at 640 x 480 differs from the runner's picture of it in $diff pixels"

new_game
# Up then Down: whichever row the blank is on, at least one of them moves a block.
mark=$(log_lines)
keys Up Down z a
wait_idle "$mark"
# What the moves drew part by part is what the whole window painted afresh shows. The hand is
# outside first: the window's going and coming back takes the game's pointer away.
mark=$(log_lines)
xdotool mousemove 0 0
wait_idle "$mark"
import -window "$WID" "$WORK/window/moved.png" || fail "cannot capture the window"
xdotool windowunmap --sync "$WID" windowmap --sync "$WID"
diff=$(window_comes_to "$WORK/window/moved.png" "$WORK/window/repainted.png")
[ "$diff" = 0 ] || fail "the moves drawn part by part differ from the window painted afresh in $diff pixels"
# The keys go where the hand is.
xdotool mousemove --window "$WID" 10 10
keys Escape Escape
wait_held
keys space
wait_game_end
[ "$STATUS" = 0 ] || fail "status $STATUS"

saved="$WORK/window/vemka\$A.dat"
[ -f "$saved" ] || fail "no saved game in slot A"
[ "$(wc -l <"$saved")" = 88 ] || fail "the saved game has $(wc -l <"$saved") lines, not 88"
grep -qv $'^[ -][0-9]\\+ \r$' "$saved" && fail "a line of the saved game is not a number"
# The 6 x 6 board: its cells hold 1..36 once each, the blank (36) where blankCol and blankRow say,
# and at least one move counted.
tr -d '\r' <"$saved" | awk '
    { v[NR] = $1 + 0 }
    END {
        n = v[3]
        if (n != 6) { print "board size " n; exit 1 }
        if (v[6] < 1) { print "moves " v[6]; exit 1 }
        for (c = 1; c <= n; c++) for (r = 1; r <= n; r++) {
            t = v[8 + 9 * (c - 1) + (r - 1)]
            if (seen[t]++ || t < 1 || t > n * n) { print "tile " t " at " c "," r; exit 1 }
            if (t == n * n && (c != v[4] || r != v[5])) { print "blank at " c "," r; exit 1 }
        }
    }' || fail "the saved game does not hold a sound board"

cmp -s "$WORK/window/stdout.txt" "$WORK/runner/exit-box.txt" ||
    fail "the terminal does not show the exit box as the runner writes it"
errors=$(game_errors)
[ -z "$errors" ] || fail "the game wrote to standard error: $errors"
echo "PASS"
