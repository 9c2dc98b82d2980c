#!/bin/bash
# How the window feels to a player, measured from outside the process on a virtual X server kept
# alive by a window manager (openbox), with a session bus, as on a desktop, side by side in the same
# run with the two limit clients (bench/limit_xlib with its own timer and with the SYNC hold-back,
# bench/limit_sdl) and the peers sgt-fifteen and gnome-taquin where they are installed. The pixels
# are grabbed from the X server (bench/window_watch); CPU time and wake-ups come from /proc, for each
# program and for the display servers together, counted the same way for every program. The runs
# take turns, program after program; every figure is the median over the runs.
#   bench/window_bench.sh [QUADRIMOSAIC [RUNS [DESKTOP]]]      (RUNS: 7 unless given)
# DESKTOP is desktop unless given (Xvfb at 1920 x 1200 with openbox), or one of
# tests/window/xvfb_session.bash's, each with openbox and the session bus too: plain (no window
# manager), tcp, ipc, deep, clock, nosync (the build's tests/libwithout_sync.so unless QM_WITHOUT_SYNC
# names another), weston; or wayland: Weston with every program on Wayland itself
# (no DISPLAY). Every program runs on that desktop, as the game does (over TCP, in an IPC namespace
# of its own...). On Weston the pixels are grabbed from its output's window, as the player sees them,
# the display servers are Weston, Xwayland and the Xvfb under them, the windows keep the size they
# open at, and the limit clients, bare X clients, are not run; over TCP and in an IPC namespace the
# Xlib limit client, which needs the server to reach its memory, is not run.
set -u
here=$(cd "$(dirname "$0")" && pwd)
GAME=$(realpath "${1:-$here/../build/quadrimosaic}")
RUNS=${2:-7}
DESKTOP=${3:-desktop}
BIN=$(dirname "$GAME")/bench
WATCH=$BIN/window_watch
. "$here/../tests/window/xvfb_session.bash"
need_tools
for tool in "$WATCH" "$BIN/limit_xlib" "$BIN/limit_sdl"; do
    [ -x "$tool" ] || { echo "no $tool: make build makes it (needs libxtst-dev)" >&2; exit 1; }
done
for tool in openbox dbus-daemon xprop; do
    command -v "$tool" >/dev/null || { echo "no $tool: scripts/bootstrap bench installs it" >&2; exit 1; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qm-bench.XXXXXX")
trap 'kill "${PID:-}" "${WM_PID:-}" "${BUS_PID:-}" 2>/dev/null; stop_all' EXIT
# A desktop's session bus: without one GTK's settings fall back to reading their files again and
# again (gnome-taquin then spins at rest), and SDL tries to start a bus of its own.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || { echo "bench: no session bus" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
BUS_PID=${bus##*$'\n'}
# Room for the window at 1920 x 1080 and its frame.
case $DESKTOP in
    desktop) XVFB_SCREEN=1920x1200x24 start_desktop plain ;;
    deep) XVFB_SCREEN=1920x1200x30 start_desktop deep ;;
    wayland) start_desktop weston && GAME_ENV=(-u DISPLAY) ;;
    nosync)
        export QM_WITHOUT_SYNC=${QM_WITHOUT_SYNC:-$(dirname "$GAME")/tests/libwithout_sync.so}
        XVFB_SCREEN=1920x1200x24 start_desktop nosync
        ;;
    plain | tcp | ipc | clock | weston) XVFB_SCREEN=1920x1200x24 start_desktop "$DESKTOP" ;;
    *)
        echo "bench: no desktop '$DESKTOP' (desktop, plain, tcp, ipc, deep, clock, nosync, weston, wayland)" >&2
        exit 1
        ;;
esac
SERVERS="$XVFB_PID ${WESTON_PID:-} ${XWAYLAND_PID:-}"
if [ -n "${WESTON_PID:-}" ]; then
    # The programs keep the desktop's DISPLAY; the grabber watches Weston's output.
    [ "$DESKTOP" = weston ] && GAME_ENV=("DISPLAY=$DISPLAY")
    export DISPLAY=$OUTER_DISPLAY WATCH_WINDOW=$OUTPUT_WIN
elif [ "$DESKTOP" != plain ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
fi
SLIDES=10   # per run, for the CPU figures

# The programs: a short name, the name of the window, the command, each started on the desktop.
ON=(env "${GAME_ENV[@]}" "${GAME_WRAP[@]}")
PROGRAMS=(limit limit_hold limit_sdl game)
# The Xlib limit client sends from memory shared with the server, which it cannot reach over TCP or
# from an IPC namespace of its own.
case $DESKTOP in tcp | ipc) PROGRAMS=(limit_sdl game) ;; esac
[ -n "${WESTON_PID:-}" ] && PROGRAMS=(game)
declare -A TITLE=([limit]=Limit [limit_hold]=Limit [limit_sdl]=LimitSDL [game]=Quadrimosaic
    [fifteen]=Fifteen [taquin]=Taquin)
declare -A COMMAND=([limit]="${ON[*]} $BIN/limit_xlib" [limit_hold]="${ON[*]} $BIN/limit_xlib --hold-back"
    [limit_sdl]="${ON[*]} $BIN/limit_sdl" [game]="env -u QUADRIMOSAIC_FRAME_LOG ${ON[*]} $GAME"
    [fifteen]="${ON[*]} /usr/games/sgt-fifteen" [taquin]="${ON[*]} /usr/games/gnome-taquin")
declare -A HEADING=([limit]="limit Xlib" [limit_hold]="limit hold-back" [limit_sdl]="limit SDL2"
    [game]=quadrimosaic [fifteen]=sgt-fifteen [taquin]=gnome-taquin)
[ -x /usr/games/sgt-fifteen ] && PROGRAMS+=(fifteen)
[ -x /usr/games/gnome-taquin ] && PROGRAMS+=(taquin)

# CPU nanoseconds of every thread of the processes $@ (schedstat), and their context switches,
# voluntary and not: wake-ups.
cpu_ns() {
    local pid
    for pid in "$@"; do cat /proc/"$pid"/task/*/schedstat 2>/dev/null; done | awk '{ n += $1 } END { printf "%.0f", n }'
}
wakeups() {
    local pid
    for pid in "$@"; do cat /proc/"$pid"/task/*/status 2>/dev/null; done |
        awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'
}
peak_mib() { awk '/VmHWM/ { printf "%.1f\n", $2 / 1024 }' /proc/"$1"/status; }
# Field $1 of each line read, one value a line.
field() { sed -n "s/.*[[:space:]]$1=\([^[:space:]]*\).*/\1/p; s/^$1=\([^[:space:]]*\).*/\1/p"; }
opposite() { case $1 in Left) echo Right ;; Right) echo Left ;; Up) echo Down ;; Down) echo Up ;; esac; }
# The window's inside to $1 x $2 at the screen's corner, given the time to draw it afresh; on
# Weston the grabber's window is Weston's output, which keeps its size.
resize() {
    [ -n "${WESTON_PID:-}" ] && return 1
    xdotool windowmove "$WIN" 0 0 windowsize "$WIN" "$1" "$2"
    sleep 0.7
}

# Per slide, over $SLIDES slides back and forth with key $1 without grabbing: CPU of the program
# and of the display servers (ms), and the wake-ups of each; appended to $2.
cpu_per_slide() {
    local key=$1 out=$2 back g0 x0 w0 v0 keys=()
    back=$(opposite "$key")
    for _ in $(seq $((SLIDES / 2))); do keys+=("$back" "$key"); done
    # shellcheck disable=SC2086  # the servers are words
    g0=$(cpu_ns "$PID"); x0=$(cpu_ns $SERVERS); w0=$(wakeups "$PID"); v0=$(wakeups $SERVERS)
    "$WATCH" send "$WIN" 450 "${keys[@]}"
    sleep 0.5
    # shellcheck disable=SC2086
    awk -v g=$(($(cpu_ns "$PID") - g0)) -v x=$(($(cpu_ns $SERVERS) - x0)) -v w=$(($(wakeups "$PID") - w0)) \
        -v v=$(($(wakeups $SERVERS) - v0)) -v n="$SLIDES" \
        'BEGIN { printf "%.3f %.3f %.1f %.1f %.3f\n", g / n / 1e6, x / n / 1e6, w / n, v / n, (g + x) / n / 1e6 }' >>"$out"
}

# One run of program $1: its figures appended to $WORK/$1.*
measure() {
    local who=$1 line across down
    # shellcheck disable=SC2086  # the command is words
    line=$("$WATCH" launch "${TITLE[$who]}" ${COMMAND[$who]}) || { echo "bench: $who did not start" >&2; return 1; }
    PID=$(echo "$line" | field pid)
    WIN=$(echo "$line" | field win)
    echo "$line" | field first_nonblack_ms >>"$WORK/$who.start"
    # Every window at the game's size; the peers open smaller.
    local resized=0
    resize 960 720 && resized=1
    if [ "$who" = game ]; then
        # A new game of the options shown, once its shuffle has ended; then mouse steering off, so
        # that an arrow key's first change is the block's and not the pointer hiding.
        # (The opening holds its banner for 2 s; a key then would end that wait and be dropped.)
        "$WATCH" send "$WIN" 100 Return
        "$WATCH" still "$WIN" 2500 || { echo "bench: the game never came to rest" >&2; return 1; }
        "$WATCH" first "$WIN" o >/dev/null || { echo "bench: mouse steering did not go off" >&2; return 1; }
    fi
    if [ "$who" != limit_sdl ]; then
        across=$("$WATCH" first "$WIN" Left Right) || { echo "bench: no slide across in $who" >&2; return 1; }
        down=$("$WATCH" first "$WIN" Up Down) || { echo "bench: no slide down in $who" >&2; return 1; }
        "$WATCH" watch "$WIN" "$(opposite "$across")" "$across" "$(opposite "$across")" "$across" \
            >>"$WORK/$who.across"
        "$WATCH" watch "$WIN" "$(opposite "$down")" "$down" "$(opposite "$down")" "$down" >>"$WORK/$who.down"
        cpu_per_slide "$across" "$WORK/$who.cpu"
        # Resting: the program waits for its player.
        local c0 w0
        c0=$(cpu_ns "$PID"); w0=$(wakeups "$PID")
        sleep 3
        awk -v c=$(($(cpu_ns "$PID") - c0)) -v w=$(($(wakeups "$PID") - w0)) \
            'BEGIN { printf "%.2f %d\n", c / 3e9 * 100, w }' >>"$WORK/$who.idle"
    fi
    peak_mib "$PID" >>"$WORK/$who.memory"
    if [ "$resized" = 1 ]; then
        resize 1920 1080
        [ "$who" != limit_sdl ] && cpu_per_slide "$across" "$WORK/$who.cpu1080"
        peak_mib "$PID" >>"$WORK/$who.memory1080"
    fi
    kill "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
    sleep 0.3
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Column $2 of file $1, median.
col() { [ -s "$1" ] && awk -v c="$2" '{ print $c }' "$1" | median || echo -; }
# From watch lines: the median of field $2 over the slides that moved.
slides() { [ -s "$1" ] && grep 'moved=1' "$1" | field "$2" | median || echo -; }
# Every gap between two frames of the slides that moved, over all runs.
all_gaps() { cat "$@" 2>/dev/null | grep 'moved=1' | field gaps_ms | tr ',' '\n' | grep .; }
# The share of the gaps within 1.3 ms of a frame (%), and the worst distance from one (ms).
gap_share() {
    all_gaps "$@" | awk '{ d = $1 - 1000 / 60; if (d < 0) d = -d; if (d <= 1.3) k++; if (d > m) m = d; n++ }
        END { if (n) printf "%.0f\n", 100 * k / n; else print "-" }'
}
gap_worst() {
    all_gaps "$@" | awk '{ d = $1 - 1000 / 60; if (d < 0) d = -d; if (d > m) m = d; n++ } END { if (n) printf "%.1f\n", m; else print "-" }'
}

# A program's first start on a fresh server does what a desktop did long before (GTK loads OpenGL
# to cache its visuals on the root window): one start of each, not counted.
for who in "${PROGRAMS[@]}"; do
    # shellcheck disable=SC2086
    line=$("$WATCH" launch "${TITLE[$who]}" ${COMMAND[$who]}) && kill "$(echo "$line" | field pid)" 2>/dev/null
    sleep 0.3
done
LOAD=$(cut -d' ' -f1-3 /proc/loadavg)
for run in $(seq "$RUNS"); do
    echo "run $run of $RUNS" >&2
    for who in "${PROGRAMS[@]}"; do
        (cd "$WORK" && measure "$who") || exit 1
        kill -0 "$XVFB_PID" 2>/dev/null || { echo "bench: the X server went away during $who" >&2; exit 1; }
    done
done

row() {
    local name=$1
    shift
    printf "%-46s" "$name"
    for value in "$@"; do printf " %15s" "$value"; done
    printf "\n"
}
# A row of the table: $1, then function $2 of each program (with the arguments after it).
line() {
    local name=$1 f=$2 v=()
    shift 2
    for who in "${PROGRAMS[@]}"; do v+=("$("$f" "$who" "$@")"); done
    row "$name" "${v[@]}"
}
figure() { local who=$1 file=$2 column=$3; col "$WORK/$who.$file" "$column"; }
slide_figure() { local who=$1 file=$2 name=$3; slides "$WORK/$who.$file" "$name"; }
gaps_of() { gap_share "$WORK/$1.across" "$WORK/$1.down"; }
worst_of() { gap_worst "$WORK/$1.across" "$WORK/$1.down"; }

headings=()
for who in "${PROGRAMS[@]}"; do headings+=("${HEADING[$who]}"); done
echo "desktop: $DESKTOP; load before the runs: $LOAD"
row "figure (median of $RUNS runs)" "${headings[@]}"
line "exec to first non-black frame (ms)" figure start 1
line "peak memory at 960 x 720 (MiB)" figure memory 1
line "peak memory at 1920 x 1080 (MiB)" figure memory1080 1
line "CPU per slide, program + servers (ms)" figure cpu 5
line "CPU per slide, program (ms)" figure cpu 1
line "CPU per slide, display servers (ms)" figure cpu 2
line "display server wake-ups per slide" figure cpu 4
line "program wake-ups per slide" figure cpu 3
line "frame gaps within 1.3 ms of 16.7 ms (%)" gaps_of
line "frame gap farthest from 16.7 ms (ms off)" worst_of
line "frames per slide across" slide_figure across frames
line "frames per slide down" slide_figure down frames
line "arrow key to first change (ms)" slide_figure across latency_ms
line "CPU per slide at 1920 x 1080, prog + srv (ms)" figure cpu1080 5
line "idle CPU over 3 s (%)" figure idle 1

# The window's targets, each against its yardstick from this run.
target() {
    local name=$1 us=$2 op=$3 bound=$4 how=$5
    local verdict
    verdict=$(awk -v a="$us" -v b="$bound" -v op="$op" 'BEGIN {
        if (a == "-" || b == "-") { print "not measured"; exit }
        ok = op == "<=" ? a <= b + 1e-9 : a >= b - 1e-9; print ok ? "met" : "MISSED" }')
    printf "target %-58s %8s %s %-8s (%s): %s\n" "$name" "$us" "$op" "$bound" "$how" "$verdict"
}
scaled() { awk -v a="$1" -v k="$2" 'BEGIN { if (a == "-") print "-"; else printf "%.1f", a * k }'; }
start=$(col "$WORK/game.start" 1)
target "exec to first non-black frame (ms)" "$start" "<=" "$(scaled "$(col "$WORK/limit_sdl.start" 1)" 1.25)" \
    "1.25 x limit SDL2"
[ -s "$WORK/fifteen.start" ] && target "exec to first non-black frame (ms)" "$start" "<=" \
    "$(scaled "$(col "$WORK/fifteen.start" 1)" 0.5)" "0.5 x sgt-fifteen"
target "peak memory at 960 x 720 (MiB)" "$(col "$WORK/game.memory" 1)" "<=" 13 "fixed"
target "peak memory at 1920 x 1080 (MiB)" "$(col "$WORK/game.memory1080" 1)" "<=" 13 "fixed"
target "CPU per slide, program + servers (ms)" "$(col "$WORK/game.cpu" 5)" "<=" \
    "$(scaled "$(col "$WORK/limit_hold.cpu" 5)" 1.2)" "1.2 x limit hold-back"
[ -s "$WORK/fifteen.cpu" ] && target "display server wake-ups per slide" "$(col "$WORK/game.cpu" 4)" "<=" \
    "$(col "$WORK/fifteen.cpu" 4)" "sgt-fifteen's"
target "frame gaps within 1.3 ms of 16.7 ms (%)" "$(gaps_of game)" ">=" 99 "fixed"
RUNNER=$(dirname "$GAME")/quadrimosaic-script
if [ -x "$RUNNER" ]; then
    headless=$("$here/headless_bench.sh" "$RUNNER" 21 | sed -n 's/.*moves: \([0-9.]*\) ms.*/\1/p')
    target "headless 9 x 9 level-10 set-up + 100 moves (ms CPU)" "${headless:--}" "<=" 6 "fixed"
fi
