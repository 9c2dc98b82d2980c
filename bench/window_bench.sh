#!/bin/bash
# How the real window feels, measured under a virtual X server: start-up to the first frame,
# CPU and wake-ups while the game waits (options screen, play), peak memory, key to the first
# changed frame, and the real length of a horizontal slide. One line per figure. The game's own
# log (QUADRIMOSAIC_FRAME_LOG=1, see host/sdl/sdl_host.h) gives the moments of keys and frames.
#   bench/window_bench.sh [QUADRIMOSAIC]
set -u
here=$(cd "$(dirname "$0")" && pwd)
GAME=$(realpath "${1:-$here/../build/quadrimosaic}")
. "$here/../tests/window/xvfb_session.bash"
need_tools
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qm-bench.XXXXXX")
trap stop_all EXIT
start_xvfb
mkdir -p "$WORK/game"

now_us() { echo $(($(date +%s%N) / 1000)); }
log() { cat "$GAME_DIR/stderr.txt"; }
# Voluntary and involuntary context switches of all the game's threads: its wake-ups.
switches() {
    cat /proc/"$GAME_PID"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'
}
# CPU percent and wake-ups over $1 seconds of waiting.
rest_figures() {
    local what=$1 seconds=$2 t0 t1 s0 s1
    t0=$(cpu_ticks); s0=$(switches)
    sleep "$seconds"
    t1=$(cpu_ticks); s1=$(switches)
    local hz
    hz=$(getconf CLK_TCK)
    awk -v t=$((t1 - t0)) -v hz="$hz" -v s="$seconds" -v w=$((s1 - s0)) -v what="$what" \
        'BEGIN { printf "idle %-13s %5.1f %% CPU, %d wake-ups in %d s\n", what, 100 * t / hz / s, w, s }'
}

start=$(now_us)
start_game "$WORK/game"
wait_idle
window=$(log | awk '$1 == "window" { print $2; exit }')
first=$(log | awk '$1 == "frame" { print $2; exit }')
echo "start-up to the window's first (black) frame: $(( (window - start) / 1000 )) ms"
echo "start-up to the game's first frame:           $(( (first - start) / 1000 )) ms"

rest_figures "options" 10

# A key on the options screen: the colour scheme changes.
mark=$(log_lines)
keys 2
wait_idle "$mark"
log | tail -n +$((mark + 1)) | awk '
    $1 == "key" && !k { k = $2 }
    $1 == "frame" && k && !f { f = $2 }
    END { printf "key to the first changed frame:  %.2f ms\n", (f - k) / 1000 }'

mark=$(log_lines)
keys Return
wait_idle "$mark"
rest_figures "play" 10

# A horizontal slide: Left, then Right; on an edge one of them is blocked, the other slides.
best=0
for k in Left Right; do
    mark=$(log_lines)
    keys "$k"
    wait_idle "$mark"
    # From the first frame that moves the block to the rest after the panel is rewritten, in
    # both clocks: the window keeps the emulated pace within a few per cent.
    real=$(log | tail -n +$((mark + 1)) | awk '
        $1 == "frame" && !f { f = $2; fe = $3 } $1 == "idle" { i = $2; ie = $3 }
        END { printf "%d %d", (i - f) / 1000, (ie - fe) / 1000 }')
    if [ "${real% *}" -gt "${best% *}" ]; then best=$real; fi
done
echo "horizontal slide:                ${best% *} ms real, ${best#* } ms emulated"

echo "peak memory:                     $(awk '/VmHWM/ { printf "%.1f MiB", $2 / 1024 }' /proc/"$GAME_PID"/status)"
keys Escape Escape
wait_held
keys space
wait_game_end
