#!/bin/bash
# A message the game replaces at once, as the player's eye sees it from outside the process:
# loading a slot that holds no game writes "Loading game {B}" and, a file operation later,
# "Problem opening file." over it. The window must show the first on a picture of its own before
# the second; the grabber (bench/window_watch) keeps every picture the window shows after the key.
#   message_seen.sh QUADRIMOSAIC QUADRIMOSAIC-SCRIPT
set -u
. "$(dirname "$0")/xvfb_session.bash"
begin_window_test "$@"
WATCH=$(dirname "$GAME")/bench/window_watch
[ -x "$WATCH" ] || fail "no $WATCH (the target window_watch needs libxtst-dev)"
mkdir -p "$WORK/window" "$WORK/frames" "$WORK/loads" "$WORK/fails"

# The runner's row 23 of each message: a slot that loads shows its message for a second, one that
# does not shows the failure for five.
cp "$(dirname "$0")/../scripts/save_slots.expected/vemka\$B.dat" "$WORK/loads/"
printf 'idle\nkey b\nrun 0.5\nshot loading.png\n' >"$WORK/loads/run.script"
printf 'idle\nkey b\nrun 1\nshot problem.png\n' >"$WORK/fails/run.script"
for d in loads fails; do
    (cd "$WORK/$d" && "$RUNNER" run.script >/dev/null; [ $? = 3 ]) || fail "the runner failed in $d"
done
row23() { convert "$1" -sample '320x200!' -crop 320x8+0+176 +repage "$2"; }
row23 "$WORK/loads/loading.png" "$WORK/loading-row.png"
row23 "$WORK/fails/problem.png" "$WORK/problem-row.png"

start_game "$WORK/window"
wait_idle
WATCH_FRAMES="$WORK/frames" "$WATCH" watch "$WID" b >"$WORK/watch.txt" || fail "the grabber failed"

# Which message each picture shows on row 23, in order.
seen=""
for frame in "$WORK"/frames/frame-b-*.ppm; do
    row23 "$frame" "$WORK/row.png"
    if [ "$(differing_pixels "$WORK/loading-row.png" "$WORK/row.png")" = 0 ]; then
        seen="$seen loading"
    elif [ "$(differing_pixels "$WORK/problem-row.png" "$WORK/row.png")" = 0 ]; then
        seen="$seen problem"
    fi
done
case "$seen" in
    *loading*problem*) ;;
    *) fail "row 23 showed:${seen:- neither message} ($(cat "$WORK/watch.txt"))" ;;
esac
errors=$(game_errors)
[ -z "$errors" ] || fail "the game wrote to standard error: $errors"
echo "PASS"
