#!/bin/bash
# The window's memory does not grow with its size: its pictures go out through room of a fixed
# size, a window painted whole a band at a time, whether the X server reads them from memory
# shared with the game or takes them in its requests (X over TCP). On each, the window made
# 1920 x 1080 must show the options screen as the runner draws it at that size, and the game's
# peak memory may grow by less than a megabyte over its peak at its first size; a room of a
# whole window would grow it by 5 MB and more.
#   window_memory.sh QUADRIMOSAIC QUADRIMOSAIC-SCRIPT
set -u
. "$(dirname "$0")/xvfb_session.bash"
GAME=$(realpath "$1")
RUNNER=$(realpath "$2")
need_tools
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qm-window.XXXXXX")
trap stop_all EXIT
mkdir -p "$WORK/runner"
printf 'idle\nshot large.png 1920x1080\nkey Esc\n' >"$WORK/runner/large.script"
(cd "$WORK/runner" && "$RUNNER" large.script >/dev/null) || fail "the runner failed"
# A sanitizer's own bookkeeping grows with the memory touched: the figures mean nothing there.
sanitized=0
ldd "$GAME" | grep -q 'libasan' && sanitized=1

peak_kib() { awk '/VmHWM/ { print $2 }' "/proc/$GAME_PID/status"; }

for desktop in plain tcp; do
    XVFB_SCREEN=1920x1200x24 start_desktop "$desktop"
    mkdir -p "$WORK/$desktop"
    start_game "$WORK/$desktop"
    wait_idle
    first=$(peak_kib)
    xdotool windowmove "$WID" 0 0 windowsize "$WID" 1920 1080
    diff=$(window_comes_to "$WORK/runner/large.png" "$WORK/$desktop/large.png")
    [ "$diff" = 0 ] || fail "$desktop: the window at 1920 x 1080 differs from the runner's picture in $diff pixels"
    large=$(peak_kib)
    if [ "$sanitized" = 0 ] && [ $((large - first)) -ge 1024 ]; then
        fail "$desktop: the peak memory grew from $first to $large KiB as the window grew to 1920 x 1080"
    fi
    echo "$desktop: peak memory $first KiB at the first size, $large KiB at 1920 x 1080"
    kill "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=
    stop_desktop
done
echo "PASS"
