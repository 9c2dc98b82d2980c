# Shared by the window tests and the bench: a private X server, the game's window in it, and ways
# to watch the game from outside (its CPU time, its window's picture). Sourced, not run.

# Exits 0 with a message when there is no virtual X server to test in: the test is skipped.
need_tools() {
    for tool in Xvfb xdotool import convert compare; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed (scripts/bootstrap installs it)"
            exit 0
        fi
    done
}

# Starts Xvfb (its screen $XVFB_SCREEN, 1280x1024x24 unless set; listening on TCP too with
# XVFB_TCP=1) on a display number it picks itself; sets DISPLAY and XVFB_PID. It keeps what was
# set on it (the X resources) when its last client leaves.
start_xvfb() {
    local numberFile="$WORK/display" listen=(-nolisten tcp)
    [ -n "${XVFB_TCP:-}" ] && listen=(-listen tcp)
    : >"$numberFile"
    Xvfb -displayfd 9 -noreset -screen 0 "${XVFB_SCREEN:-1280x1024x24}" "${listen[@]}" 9>"$numberFile" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$numberFile" ] && break
        sleep 0.05
    done
    [ -s "$numberFile" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -1 "$numberFile")"
    unset WAYLAND_DISPLAY
}

# The opening of a window test given QUADRIMOSAIC and QUADRIMOSAIC-SCRIPT: sets GAME and RUNNER, a
# scratch folder WORK and a private X server, all gone again when the test ends.
begin_window_test() {
    GAME=$(realpath "$1")
    RUNNER=$(realpath "$2")
    need_tools
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/qm-window.XXXXXX")
    trap stop_all EXIT
    start_xvfb
}

# The desktops a player may have, each in a private Xvfb, for the game to be started on by
# start_game; the tools (xdotool, the grabber) talk to DISPLAY, the X server the window lies on,
# and SERVER_PID is that server. GAME_ENV holds what the game's environment has besides, and
# GAME_WRAP what it is started under.
#   plain    Xvfb, 24 bits
#   tcp      the same server reached over TCP (DISPLAY=localhost:N), as ssh -X or a remote display
#   ipc      the game in an IPC namespace of its own (unshare --ipc), as in a container
#   deep     a 30-bit screen
#   clock    the game's monotonic clock not the server's (a time namespace of its own): the server
#            cannot hold pictures back until their frames, and each goes out at its frame
#   nosync   a server without the SYNC extension (the library in QM_WITHOUT_SYNC hides it from the
#            game): nothing holds pictures back, and each goes out at its frame
#   slow     a screen that refreshes 50 times a second (the library in QM_SCREEN_RATE makes SDL
#            say so to the game): each picture waits for the screen's next frame
#   weston   a Wayland desktop: Weston (its X11 back end, inside Xvfb) with Xwayland, both
#            WAYLAND_DISPLAY and DISPLAY set for the game
start_desktop() {
    GAME_ENV=()
    GAME_WRAP=()
    case $1 in
        plain) start_xvfb ;;
        tcp)
            XVFB_TCP=1 start_xvfb
            GAME_ENV=("DISPLAY=localhost$DISPLAY")
            ;;
        ipc)
            start_xvfb
            GAME_WRAP=(unshare --ipc)
            ;;
        deep) XVFB_SCREEN=1280x1024x30 start_xvfb ;;
        clock)
            start_xvfb
            GAME_WRAP=(unshare --time --monotonic 100000)
            ;;
        nosync) preload_in_game QM_WITHOUT_SYNC && start_xvfb ;;
        slow) preload_in_game QM_SCREEN_RATE QM_SCREEN_HZ=50 && start_xvfb ;;
        weston) start_xvfb && start_weston ;;
        *) fail "no desktop '$1'" ;;
    esac
    SERVER_PID=${XWAYLAND_PID:-$XVFB_PID}
}

# The game started with the library the variable named $1 names loaded into it (LD_PRELOAD), and
# the variables $2... in its environment besides.
preload_in_game() {
    local library=${!1:-}
    [ -f "$library" ] || fail "no library in $1 ('$library')"
    # A sanitizer build's runtime would otherwise insist on being loaded first.
    GAME_ENV=("LD_PRELOAD=$library" "${@:2}" "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
}

# Weston on the X server of DISPLAY, its output 1280 x 720 (a laptop's desktop), with Xwayland
# (at 60 Hz with WESTON_AT_60=1): sets WAYLAND_DISPLAY, DISPLAY (Xwayland's),
# WESTON_PID and XWAYLAND_PID, and OUTER_DISPLAY and OUTPUT_WIN, the X server Weston shows its
# output on and that output's window.
start_weston() {
    export XDG_RUNTIME_DIR="$WORK/run"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    local socket="qm-$$-$RANDOM" log
    log=$(mktemp "$WORK/weston.XXXXXX")
    # Its panel without the clock, whose change each minute would be a picture the game never
    # sent. Its X11 output here finishes a frame only every 19.5 ms, 10 ms after each repaint by a
    # timer of its own, though it says it runs at 60 Hz: told to start each frame's work 10 ms
    # before the next is due, it shows one each 16.7 ms, as on a 60 Hz screen.
    local config=$WORK/weston-$socket.ini
    printf '[shell]\nclock-format=none\n' >"$config"
    [ -n "${WESTON_AT_60:-}" ] && printf '[core]\nrepaint-window=10\n' >>"$config"
    weston --config="$config" --backend=x11-backend.so --use-pixman --socket="$socket" --xwayland --width=1280 --height=720 --idle-time=0 \
        --log="$log" >/dev/null 2>&1 &
    WESTON_PID=$!
    local x=""
    for _ in $(seq 100); do
        x=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" 2>/dev/null | head -1)
        [ -n "$x" ] && break
        sleep 0.1
    done
    [ -n "$x" ] || fail "weston did not start Xwayland (see $log)"
    OUTER_DISPLAY=$DISPLAY
    OUTPUT_WIN=$(xdotool search --sync --class '^Weston Compositor$' | head -1)
    export WAYLAND_DISPLAY=$socket DISPLAY=$x
    # Weston starts Xwayland at the first X client.
    xdpyinfo >/dev/null 2>&1 || fail "Xwayland does not answer on $x"
    XWAYLAND_PID=$(pgrep -n -f "^/usr/bin/Xwayland $x " || pgrep -n -f "Xwayland $x ")
    [ -n "$XWAYLAND_PID" ] || fail "no Xwayland process for $x"
}

# Ends the desktop start_desktop started.
stop_desktop() {
    [ -n "${WESTON_PID:-}" ] && kill "$WESTON_PID" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait "${WESTON_PID:-}" "${XVFB_PID:-}" 2>/dev/null
    WESTON_PID= XVFB_PID= XWAYLAND_PID= SERVER_PID=
    unset WAYLAND_DISPLAY
}

stop_all() {
    [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "${WESTON_PID:-}" ] && kill "$WESTON_PID" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    [ -n "${WORK:-}" ] && [ -z "${KEEP_WORK:-}" ] && rm -rf "$WORK"
}

fail() {
    echo "FAIL: $*" >&2
    KEEP_WORK=1
    echo "(files kept in $WORK)" >&2
    exit 1
}

GAME_ENV=()
GAME_WRAP=()
GAME_ARGS=()  # its command line

# Starts the game in directory $1 (GAME_DIR) with standard output and error there, its log on,
# and the variables that follow in its environment; sets GAME_PID and WID.
start_game() {
    GAME_DIR=$1
    shift
    (cd "$GAME_DIR" && exec env QUADRIMOSAIC_FRAME_LOG=1 "${GAME_ENV[@]}" "$@" "${GAME_WRAP[@]}" "$GAME" \
        "${GAME_ARGS[@]}" >stdout.txt 2>stderr.txt) &
    GAME_PID=$!
    WID=$(timeout 10 xdotool search --sync --name '^Quadrimosaic$' | head -1)
    [ -n "$WID" ] || fail "the window did not appear"
    xdotool windowfocus --sync "$WID"
}

# User plus system CPU time of the game, in clock ticks.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"
}

# The game logs its frames and its rests on standard error (QUADRIMOSAIC_FRAME_LOG=1).
log_lines() {
    wc -l <"$GAME_DIR/stderr.txt"
}

# Waits until the game, having logged more than $1 lines, has come to rest waiting for the player
# and stayed so for a moment. Without $1, any rest will do.
wait_idle() {
    local mark=${1:-0} last=""
    for _ in $(seq 300); do
        local now
        now="$(log_lines) $(tail -1 "$GAME_DIR/stderr.txt")"
        if [ "${now%% *}" -gt "$mark" ] && [ "$(echo "$now" | cut -d' ' -f2)" = idle ]; then
            [ "$now" = "$last" ] && return 0
            last=$now
        else
            last=""
        fi
        sleep 0.3
    done
    fail "the game never came to rest"
}

# Waits until the game has ended and its window holds the last screen for the player.
wait_held() {
    for _ in $(seq 100); do
        [ "$(tail -1 "$GAME_DIR/stderr.txt" | cut -d' ' -f1)" = end ] && return 0
        sleep 0.1
    done
    fail "the window does not hold the last screen"
}

# What the game wrote on standard error besides its log.
game_errors() {
    grep -v -E '^(window|key|frame|idle|end) ' "$GAME_DIR/stderr.txt"
}

# Starts a new game of the options shown in window $1 with the grabber $WATCH and, once its shuffle
# is over, turns mouse steering off, so that a key's first change is the block's; sets ACROSS to the
# arrow that slides a block across and BACK to the one that slides it back. $2 begins every failure.
ready_to_slide() {
    local win=$1 say=${2:-}
    # The shuffle's first change tells that the key reached the game, before any stillness counts.
    [ "$("$WATCH" first "$win" Return)" = Return ] || fail "${say}Return changed nothing: no new game began"
    "$WATCH" still "$win" 2500 || fail "${say}the game never came to rest after its shuffle"
    [ "$("$WATCH" first "$win" o)" = o ] || fail "${say}mouse steering did not go off"
    ACROSS=$("$WATCH" first "$win" Left Right)
    case $ACROSS in
        Left) BACK=Right ;;
        Right) BACK=Left ;;
        *) fail "${say}neither Left nor Right moves a block" ;;
    esac
}

# Waits at most $1 tenths of a second (20 s unless given) for the game to end, else fails with
# $2; sets STATUS.
wait_game_end() {
    for _ in $(seq "${1:-200}"); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "${2:-the game did not end}"
    wait "$GAME_PID"
    STATUS=$?
    GAME_PID=
}

# Waits at most 2 s until the game has shown a picture after its log's first $1 lines.
wait_frame() {
    for _ in $(seq 400); do
        tail -n +"$(($1 + 1))" "$GAME_DIR/stderr.txt" | grep -q '^frame ' && return 0
        sleep 0.005
    done
}

# Starts a new game of the options shown and waits until its shuffle is over and the game rests
# for the player.
new_game() {
    local mark
    mark=$(log_lines)
    keys Return
    wait_idle "$mark"
}

keys() {
    for k in "$@"; do
        xdotool key "$k"
        sleep 0.1
    done
}

# The window's picture sampled at the centre of each of the picture's w x h pixels (the window
# shows the picture enlarged to fill it at 4:3), written as PNG $3.
window_picture() {
    local w=$1 h=$2 out=$3
    import -window "$WID" "$WORK/capture.png" || fail "cannot capture the window"
    convert "$WORK/capture.png" -sample "${w}x${h}!" "$out"
}

# Pixels that differ between two PNG pictures of the same size; by more than PIXEL_FUZZ (a
# percentage) when it is set.
differing_pixels() {
    compare -metric AE ${PIXEL_FUZZ:+-fuzz "$PIXEL_FUZZ"} "$1" "$2" null: 2>&1 || true
}

# Captures the window into $2 until it shows picture $1, for at most 5 s (a window being painted
# afresh); prints the pixels that still differ, 0 when it came to show it.
window_comes_to() {
    local diff=""
    for _ in $(seq 50); do
        sleep 0.1
        import -window "$WID" "$2" 2>/dev/null || continue
        diff=$(differing_pixels "$1" "$2")
        [ "$diff" = 0 ] && break
    done
    echo "${diff:-no capture}"
}
