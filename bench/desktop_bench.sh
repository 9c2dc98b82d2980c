#!/bin/bash
# How the window feels to a player, measured from outside the process under a virtual X server,
# side by side with sgt-fifteen (Debian's sgt-puzzles) in the same run when it is installed. The
# pixels are grabbed from the X server (bench/window_watch); CPU time and wake-ups come from
# /proc, for the program and the display servers together. Every figure is the median over the
# runs.
#   bench/desktop_bench.sh [QUADRIMOSAIC [RUNS [DESKTOP]]]      (RUNS: 7 unless given)
# DESKTOP is one of tests/window/xvfb_session.bash's (plain unless given: Xvfb at 1920 x 1200;
# tcp, ipc, deep, weston), or wayland: Weston with the game on Wayland itself (no DISPLAY). On
# Weston the pixels are grabbed from its output's window, as the player sees them, and the
# display servers are Weston, Xwayland and the Xvfb under them.
set -u
here=$(cd "$(dirname "$0")" && pwd)
GAME=$(realpath "${1:-$here/../build/quadrimosaic}")
RUNS=${2:-7}
DESKTOP=${3:-plain}
WATCH=$(dirname "$GAME")/bench/window_watch
PEER=/usr/games/sgt-fifteen
. "$here/../tests/window/xvfb_session.bash"
need_tools
[ -x "$WATCH" ] || { echo "no $WATCH: build the target window_watch (needs libxtst-dev)" >&2; exit 1; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qm-bench.XXXXXX")
trap 'kill "${PID:-}" 2>/dev/null; stop_all' EXIT
# Room for the window at 1920 x 1080 on the X desktops.
case $DESKTOP in
    deep) XVFB_SCREEN=1920x1200x30 start_desktop deep ;;
    wayland) start_desktop weston && GAME_ENV=(-u DISPLAY) ;;
    *) XVFB_SCREEN=1920x1200x24 start_desktop "$DESKTOP" ;;
esac
SERVERS="$XVFB_PID ${WESTON_PID:-} ${XWAYLAND_PID:-}"
if [ -n "${WESTON_PID:-}" ]; then
    # The programs keep the desktop's DISPLAY; the grabber watches Weston's output.
    [ "$DESKTOP" = weston ] && GAME_ENV=("DISPLAY=$DISPLAY")
    export DISPLAY=$OUTER_DISPLAY WATCH_WINDOW=$OUTPUT_WIN
fi
SLIDES=10   # per run, for the CPU figures

# CPU nanoseconds of every thread of the processes $@ (schedstat), and the context switches of
# process $1: wake-ups.
cpu_ns() {
    local pid
    for pid in "$@"; do cat /proc/"$pid"/task/*/schedstat 2>/dev/null; done | awk '{ n += $1 } END { printf "%.0f", n }'
}
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
field() { sed -n "s/.*[[:space:]]$1=\([^[:space:]]*\).*/\1/p; s/^$1=\([^[:space:]]*\).*/\1/p" | head -1; }
opposite() { case $1 in Left) echo Right ;; Right) echo Left ;; Up) echo Down ;; Down) echo Up ;; esac; }

# CPU per slide of the program and of the X server, and the program's wake-ups per slide, over
# $SLIDES slides back and forth with key $1, without grabbing; appended to $2.
cpu_per_slide() {
    local key=$1 out=$2 back g0 x0 w0 keys=()
    back=$(opposite "$key")
    for _ in $(seq $((SLIDES / 2))); do keys+=("$back" "$key"); done
    # shellcheck disable=SC2086  # the servers are words
    g0=$(cpu_ns "$PID"); x0=$(cpu_ns $SERVERS); w0=$(wakeups "$PID")
    "$WATCH" send "$WIN" 450 "${keys[@]}"
    sleep 0.5
    # shellcheck disable=SC2086
    awk -v g=$(($(cpu_ns "$PID") - g0)) -v x=$(($(cpu_ns $SERVERS) - x0)) -v w=$(($(wakeups "$PID") - w0)) \
        -v n="$SLIDES" 'BEGIN { printf "%.3f %.3f %.1f\n", g / n / 1e6, x / n / 1e6, w / n }' >>"$out"
}

# One run of program $1 (game or peer): its figures appended to $WORK/$1.*
measure() {
    local who=$1 line
    shift
    line=$("$WATCH" launch "$@") || { echo "bench: $who did not start" >&2; return 1; }
    PID=$(echo "$line" | field pid)
    WIN=$(echo "$line" | field win)
    echo "$line" | field first_nonblack_ms >>"$WORK/$who.start"
    if [ "$who" = game ]; then
        # A new game of the options shown, once its shuffle has ended; then mouse steering off, so
        # that an arrow key's first change is the block's and not the pointer hiding.
        # (The opening holds its banner for 2 s; a key then would end that wait and be dropped.)
        "$WATCH" send "$WIN" 100 Return
        "$WATCH" still "$WIN" 2500 || { echo "bench: the game never came to rest" >&2; return 1; }
        "$WATCH" first "$WIN" o >/dev/null || { echo "bench: mouse steering did not go off" >&2; return 1; }
    fi
    local across down
    across=$("$WATCH" first "$WIN" Left Right) || { echo "bench: no slide across in $who" >&2; return 1; }
    down=$("$WATCH" first "$WIN" Up Down) || { echo "bench: no slide down in $who" >&2; return 1; }
    "$WATCH" watch "$WIN" "$(opposite "$across")" "$across" "$(opposite "$across")" "$across" \
        >>"$WORK/$who.across"
    "$WATCH" watch "$WIN" "$(opposite "$down")" "$down" "$(opposite "$down")" "$down" >>"$WORK/$who.down"
    cpu_per_slide "$across" "$WORK/$who.cpu"
    # Resting: the program waits for its player.
    local c0 w0
    c0=$(cpu_ns "$PID"); w0=$(wakeups "$PID")
    sleep 5
    awk -v c=$(($(cpu_ns "$PID") - c0)) -v w=$(($(wakeups "$PID") - w0)) \
        'BEGIN { printf "%.2f %d\n", c / 5e9 * 100, w }' >>"$WORK/$who.idle"
    if [ "$who" = game ] && [ -z "${WESTON_PID:-}" ]; then
        xdotool windowmove "$WIN" 0 0 windowsize "$WIN" 1920 1080
        sleep 0.5
        cpu_per_slide "$across" "$WORK/$who.cpu1080"
    fi
    awk '/VmHWM/ { printf "%.1f\n", $2 / 1024 }' /proc/"$PID"/status >>"$WORK/$who.memory"
    kill "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
    sleep 0.3
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Column $2 of file $1, median.
col() { [ -s "$1" ] && awk -v c="$2" '{ print $c }' "$1" | median || echo -; }
# From watch lines: the median of field $2 over the slides that moved.
slides() { [ -s "$1" ] && grep 'moved=1' "$1" | field "$2" | median || echo -; }
# The gaps between the changes of the slides: their median, and the worst distance from a frame.
gaps() {
    [ -s "$1" ] || { echo "- -"; return; }
    grep 'moved=1' "$1" | field gaps_ms | tr ',' '\n' | grep . >"$WORK/gaps"
    echo "$(median <"$WORK/gaps") $(awk '{ d = $1 - 1000 / 60; if (d < 0) d = -d; if (d > m) m = d } END { printf "%.1f", m }' "$WORK/gaps")"
}

have_peer=0
[ -x "$PEER" ] && have_peer=1
for run in $(seq "$RUNS"); do
    echo "run $run of $RUNS" >&2
    (cd "$WORK" && measure game Quadrimosaic env -u QUADRIMOSAIC_FRAME_LOG "${GAME_ENV[@]}" "${GAME_WRAP[@]}" "$GAME") ||
        exit 1
    [ "$have_peer" = 1 ] && { measure peer Fifteen env "${GAME_ENV[@]}" "${GAME_WRAP[@]}" "$PEER" || exit 1; }
done

row() { printf "%-44s %14s %14s\n" "$@"; }
echo "desktop: $DESKTOP"
row "figure (median of $RUNS runs)" "quadrimosaic" "$([ "$have_peer" = 1 ] && echo sgt-fifteen)"
row "exec to first non-black frame (ms)" "$(col "$WORK/game.start" 1)" "$(col "$WORK/peer.start" 1)"
row "arrow key to first moved block (ms)" "$(slides "$WORK/game.across" latency_ms)" "$(slides "$WORK/peer.across" latency_ms)"
row "frames per slide across" "$(slides "$WORK/game.across" frames)" "$(slides "$WORK/peer.across" frames)"
row "frames per slide down" "$(slides "$WORK/game.down" frames)" "$(slides "$WORK/peer.down" frames)"
row "slide across, first to last frame (ms)" "$(slides "$WORK/game.across" span_ms)" "$(slides "$WORK/peer.across" span_ms)"
row "slide down, first to last frame (ms)" "$(slides "$WORK/game.down" span_ms)" "$(slides "$WORK/peer.down" span_ms)"
read -r ga gw <<<"$(gaps "$WORK/game.across")"
read -r pa pw <<<"$(gaps "$WORK/peer.across")"
row "frame spacing across, median (ms)" "$ga" "$pa"
row "frame spacing, worst off one frame (ms)" "$gw" "$pw"
row "CPU per slide, program (ms)" "$(col "$WORK/game.cpu" 1)" "$(col "$WORK/peer.cpu" 1)"
row "CPU per slide, display servers (ms)" "$(col "$WORK/game.cpu" 2)" "$(col "$WORK/peer.cpu" 2)"
# Program and X server together, run by run.
awk '{ print $1 + $2 }' "$WORK/game.cpu" >"$WORK/game.cpusum"
[ -s "$WORK/peer.cpu" ] && awk '{ print $1 + $2 }' "$WORK/peer.cpu" >"$WORK/peer.cpusum"
row "CPU per slide, program + servers (ms)" "$(col "$WORK/game.cpusum" 1)" "$(col "$WORK/peer.cpusum" 1)"
row "wake-ups per slide" "$(col "$WORK/game.cpu" 3)" "$(col "$WORK/peer.cpu" 3)"
row "CPU per slide at 1920 x 1080, program (ms)" "$(col "$WORK/game.cpu1080" 1)" ""
row "CPU per slide at 1920 x 1080, X server (ms)" "$(col "$WORK/game.cpu1080" 2)" ""
row "idle CPU (%)" "$(col "$WORK/game.idle" 1)" "$(col "$WORK/peer.idle" 1)"
row "idle wake-ups in 5 s" "$(col "$WORK/game.idle" 2)" "$(col "$WORK/peer.idle" 2)"
row "peak memory (MiB)" "$(col "$WORK/game.memory" 1)" "$(col "$WORK/peer.memory" 1)"
if [ "$have_peer" = 1 ]; then
    ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }'; }
    echo "quadrimosaic / sgt-fifteen: first non-black frame $(ratio "$(col "$WORK/game.start" 1)" "$(col "$WORK/peer.start" 1)")," \
        "arrow key to first moved block $(ratio "$(slides "$WORK/game.across" latency_ms)" "$(slides "$WORK/peer.across" latency_ms)")," \
        "CPU per slide $(ratio "$(col "$WORK/game.cpusum" 1)" "$(col "$WORK/peer.cpusum" 1)")"
fi
