#!/bin/bash
# Slides in the real window as the player's eye sees them, from outside the process: the bench's
# grabber (bench/window_watch) takes the window's pixels from the X server in a tight loop while it
# presses the keys. Every picture of a slide across must show (12 placements that move the block
# and the panel's count, 13 pictures), each one frame after the one before, however far ahead the
# game handed them over; and the first moved block must show at the key.
#   slide_pace.sh QUADRIMOSAIC QUADRIMOSAIC-SCRIPT
set -u
. "$(dirname "$0")/xvfb_session.bash"
begin_window_test "$@"
WATCH=$(dirname "$GAME")/bench/window_watch
[ -x "$WATCH" ] || fail "no $WATCH (the target window_watch needs libxtst-dev)"
mkdir -p "$WORK/window"

start_game "$WORK/window"
wait_idle
# A new game of the options shown, ready for its slides.
ready_to_slide "$WID"

# Each slide's gaps between pictures, in ms: one frame is 16.67. A loaded machine may be late now
# and then, so the bound is looser than the player would notice; pictures that bunch together
# (two at once, then a long wait) are far outside it.
"$WATCH" watch "$WID" "$BACK" "$ACROSS" "$BACK" "$ACROSS" >"$WORK/slides.txt" || fail "the grabber failed"
awk '
    {
        for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
        n++
        if (f["moved"] != 1) { print "slide " n ": the block did not move"; bad = 1; next }
        if (f["frames"] != 13) { print "slide " n ": " f["frames"] " pictures, not 13"; bad = 1 }
        if (f["latency_ms"] > 10) { print "slide " n ": the first moved block showed " f["latency_ms"] " ms after the key"; bad = 1 }
        g = split(f["gaps_ms"], gaps, ",")
        for (i = 1; i <= g; i++) {
            if (gaps[i] < 12.67 || gaps[i] > 20.67) { print "slide " n ": a gap of " gaps[i] " ms"; bad = 1 }
        }
    }
    END { if (n != 4) { print n " slides seen, not 4"; bad = 1 } exit bad }
' "$WORK/slides.txt" >"$WORK/faults.txt" || fail "$(cat "$WORK/faults.txt")"

errors=$(game_errors)
[ -z "$errors" ] || fail "the game wrote to standard error: $errors"
echo "PASS"
