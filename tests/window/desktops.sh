#!/bin/bash
# The window on the desktops players have, each started in turn with the same checks: a Wayland
# desktop (Weston with Xwayland, both WAYLAND_DISPLAY and DISPLAY set, at 1280 x 720 with a frame
# round the window, repainting at 60 Hz; the slides are watched on Weston's output), X over TCP, the
# game in an IPC namespace of its own, a 30-bit screen, a server without the SYNC extension and one
# whose clock is not the game's (on both no pictures are held back until their frames), a screen
# that refreshes 50 times a second (there the pictures come one of its frames apart); and a 4K
# screen at 192 dpi, where the window opens at twice its size. On Weston without DISPLAY the window
# opens on Wayland itself: it must show the options screen whole below Weston's panel, rest without
# CPU, and show every picture of a slide at Weston's own rate, one frame of 60 Hz apart where Weston
# repaints at 60 Hz. On each the options screen must show as the runner draws it at the window's
# size, whole on the desktop; a slide must show all 13 of its pictures one frame apart (of 60 Hz, or
# of the 50 Hz screen's); and the game must use no CPU while it waits. Then the display lost: the X
# server killed at the options screen, during a slide, during a save, and on the exit box after the
# player's Esc Esc, and Weston killed under the game, must each end the game within 2 s: status 1
# with one line saying so, but 0 where the player had ended it; the slot holds one whole game or
# none.
#   desktops.sh QUADRIMOSAIC QUADRIMOSAIC-SCRIPT [PART]
set -u
. "$(dirname "$0")/xvfb_session.bash"
GAME=$(realpath "$1")
RUNNER=$(realpath "$2")
PARTS=(weston tcp ipc deep nosync clock slow hidpi wayland lost)
PART=${3:-all}
[[ " ${PARTS[*]} all " == *" $PART "* ]] || { echo "no part $PART: one of ${PARTS[*]}" >&2; exit 2; }
# Whether part $1 is to run.
part() { [ "$PART" = all ] || [ "$PART" = "$1" ]; }
need_tools
for tool in weston Xwayland unshare xdpyinfo; do
    command -v "$tool" >/dev/null 2>&1 ||
        { echo "SKIP: $tool is not installed (scripts/bootstrap installs it)"; exit 0; }
done
WATCH=$(dirname "$GAME")/bench/window_watch
[ -x "$WATCH" ] || { echo "SKIP: no $WATCH (the target window_watch needs libxtst-dev)"; exit 0; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qm-window.XXXXXX")
trap stop_all EXIT
mkdir -p "$WORK/runner"
# The libraries that hide SYNC from the game and set its screen's rate, built beside the tests.
: "${QM_WITHOUT_SYNC:=$(dirname "$GAME")/tests/libwithout_sync.so}"
: "${QM_SCREEN_RATE:=$(dirname "$GAME")/tests/libscreen_rate.so}"
export QM_WITHOUT_SYNC QM_SCREEN_RATE

# The window's size, as W H.
window_size() { xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }

# The window's outermost rectangle on the screen, frame and all, as "x y w h": the window the
# window manager put it in, or its own where there is none.
outer_rect() {
    local w=$WID parent
    while parent=$(xwininfo -id "$w" -children | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
        [ -n "$parent" ] && ! xwininfo -id "$parent" | grep -q '(the root window)'; do
        w=$parent
    done
    xwininfo -id "$w" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

# The first and the count of the rows ($2 = '1xH!', $3 = 2) or columns ($2 = 'Wx1!', $3 = 1) of PNG $1
# that are more than a fifth pure black.
black_run() {
    convert "$1" -fill red -opaque black -fill black +opaque red -fill white -opaque red -colorspace gray \
        -scale "$2" -depth 8 txt:- | sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9.]*\).*/\1 \2 \3/p' |
        awk -v c="$3" '$3 > 48 { p = $c; if (first == "") first = p; last = p } END { print first, last - first + 1 }'
}

# Ends the game still running, and its desktop.
leave_desktop() {
    kill "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=
    stop_desktop
}

# Starts a new game in window $2 (desktop $1), then slides a block across and back: both slides
# must show all 13 of their pictures, each at most $3 ms after the one before and at least the
# game's frame less 4 ms; and with $4, the screen's frame in ms, a slide's pictures must come that
# far apart on the whole (its 12 gaps together within 9 ms of 12 frames).
check_slides() {
    local name=$1 win=$2 most=$3 frame=${4:-}
    ready_to_slide "$win" "$name: "
    "$WATCH" watch "$win" "$BACK" "$ACROSS" >"$WORK/$name/slides.txt" || fail "$name: the grabber failed"
    awk -v most="$most" -v frame="$frame" '
        {
            for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
            n++
            if (f["moved"] != 1) { print "slide " n ": the block did not move"; bad = 1; next }
            if (f["frames"] != 13) { print "slide " n ": " f["frames"] " pictures, not 13"; bad = 1 }
            g = split(f["gaps_ms"], gaps, ",")
            span = 0
            for (i = 1; i <= g; i++) {
                span += gaps[i]
                if (gaps[i] < 12.67 || gaps[i] > most) { print "slide " n ": a gap of " gaps[i] " ms"; bad = 1 }
            }
            if (frame != "" && (span - g * frame > 9 || g * frame - span > 9)) {
                print "slide " n ": " g " gaps of " span " ms together, not about " g " frames of " frame " ms"; bad = 1
            }
        }
        END { if (n != 2) { print n " slides seen, not 2"; bad = 1 } exit bad }
    ' "$WORK/$name/slides.txt" >"$WORK/$name/faults.txt" || fail "$name: $(cat "$WORK/$name/faults.txt")"
}

check_desktop() {
    local name=$1 w h
    start_desktop "$name"
    mkdir -p "$WORK/$name"
    start_game "$WORK/$name"
    wait_idle
    read -r w h <<<"$(window_size)"
    [ -n "$w" ] || fail "$name: the window has no size"
    # Whole on the screen, frame and all. Weston's frame window holds the frame's shadow too, 32
    # pixels on each side, which may lie off the screen: the frame itself may not.
    local screen outer
    screen=$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
    outer=$(outer_rect)
    echo "$outer $screen" | awk -v s="$([ "$name" = weston ] && echo 32 || echo 0)" '
        { exit !($1 + s >= 0 && $2 + s >= 0 && $1 + $3 - s <= $5 && $2 + $4 - s <= $6) }' ||
        fail "$name: the window and its frame ($outer: x y w h) are not all on the $screen screen"

    printf 'idle\nshot options.png %sx%s\nkey Esc\n' "$w" "$h" >"$WORK/runner/$name.script"
    (cd "$WORK/runner" && "$RUNNER" "$name.script" >/dev/null && mv options.png "$name.png") ||
        fail "the runner failed"
    # A 30-bit screen's words are read back in 16-bit channels rounded down: 0x2B at 10 bits comes
    # back as 42.9 of 255, read as 42, so there the colours may differ by one of 255.
    local fuzz=""
    [ "$name" = deep ] && fuzz=0.5%
    diff=$(PIXEL_FUZZ=$fuzz window_comes_to "$WORK/runner/$name.png" "$WORK/$name/options.png")
    [ "$diff" = 0 ] || fail "$name: the options screen differs from the runner's in $diff pixels"

    local before after
    before=$(cpu_ticks)
    sleep 3
    after=$(cpu_ticks)
    [ "$after" = "$before" ] || fail "$name: the options screen used $((after - before)) ticks of CPU in 3 s"

    if [ "$name" = slow ]; then
        check_slides "$name" "$WID" 26 20
    elif [ "$name" = weston ]; then
        # As the player sees them: on Weston's output. Weston draws its pointer there, which shows
        # over the window while a slide hides the game's own: it is put in the output's corner.
        DISPLAY=$OUTER_DISPLAY xdotool mousemove --window "$OUTPUT_WIN" 1275 715
        DISPLAY=$OUTER_DISPLAY check_slides "$name" "$OUTPUT_WIN" 20.67 16.67
    else
        check_slides "$name" "$WID" 20.67 16.67
    fi
    errors=$(game_errors)
    [ -z "$errors" ] || fail "$name: the game wrote to standard error: $errors"
    leave_desktop
}

# Kills the display server (pid $1) and waits at most 2 s for the game to end; sets STATUS.
kill_display() {
    kill -9 "$1"
    wait "$1" 2>/dev/null
    wait_game_end 20 "$moment: the game still runs 2 s after its display was lost"
}

# The game ended by the lost display, not by the player: status 1, one line.
ended_by_loss() {
    [ "$STATUS" = 1 ] || fail "$moment: status $STATUS"
    errors=$(game_errors)
    [ "$(echo "$errors" | wc -l)" = 1 ] && [ -n "$errors" ] || fail "$moment: said '$errors'"
}

# Starts the game on Wayland itself in directory $1.
start_wayland_game() {
    GAME_DIR=$1
    mkdir -p "$GAME_DIR"
    (cd "$GAME_DIR" && exec env -u DISPLAY QUADRIMOSAIC_FRAME_LOG=1 "$GAME" >stdout.txt 2>stderr.txt) &
    GAME_PID=$!
    wait_idle
}

# The game must have asked for SYNC and been told there is none, or the desktop was another.
no_sync_desktop() {
    export WITHOUT_SYNC_ASKED=$WORK/sync-asked.txt
    check_desktop nosync
    [ -s "$WITHOUT_SYNC_ASKED" ] || fail "nosync: the game never asked the server for SYNC"
    unset WITHOUT_SYNC_ASKED
}

# A kernel without time namespaces cannot give the game a clock of its own.
own_clock_desktop() {
    if unshare --time --monotonic 100000 true 2>/dev/null; then
        check_desktop clock
    else
        echo "(no time namespaces here: the window without the server's clock is not checked)"
    fi
}

# A 4K screen at 192 dpi (Xft.dpi, as GNOME and KDE set it): the window opens at 1920 x 1440.
hidpi_desktop() {
    XVFB_SCREEN=3840x2160x24 start_desktop plain
    echo 'Xft.dpi: 192' | xrdb -nocpp -merge - || fail "xrdb cannot set Xft.dpi"
    mkdir -p "$WORK/hidpi"
    start_game "$WORK/hidpi"
    wait_idle
    [ "$(window_size)" = "1920 1440" ] || fail "at 192 dpi the window opens at $(window_size)"
    leave_desktop
}

# Wayland itself (no DISPLAY): the window opens through its own Wayland presenter, shows the
# options screen on Weston's output (its grey text lights thousands of the output's pixels), and
# rests without CPU; then Weston killed under it must end the game, saying so.
wayland_itself() {
    # On a Weston that repaints at 60 Hz the window keeps its own 60 Hz pace, nothing waiting.
    WESTON_AT_60=1 start_desktop weston
    start_wayland_game "$WORK/wayland-60"
    DISPLAY=$OUTER_DISPLAY check_slides wayland-60 "$OUTPUT_WIN" 20.67
    leave_desktop

    start_desktop weston
    start_wayland_game "$WORK/wayland"
    lit=0
    for _ in $(seq 30); do
        import -display "$OUTER_DISPLAY" -window "$OUTPUT_WIN" "$WORK/wayland/output.png" 2>/dev/null &&
            lit=$(convert "$WORK/wayland/output.png" -fill black +opaque '#AAAAAA' -fill white -opaque '#AAAAAA' \
                -format '%[fx:int(mean*w*h)]' info:)
        [ "$lit" -gt 5000 ] && break
        sleep 0.1
    done
    [ "$lit" -gt 5000 ] || fail "wayland: Weston's output shows only $lit pixels of the options screen's text"
    # Whole below Weston's panel and above the output's bottom edge, at the largest 4:3 step that fits
    # there (640 x 480 under a 1280 x 720 output's panel): the window is the output's only black
    # rectangle, and the panel is the rows at the top of the output's colour at its first.
    read -r top height <<<"$(black_run "$WORK/wayland/output.png" '1x720!' 2)"
    read -r left width <<<"$(black_run "$WORK/wayland/output.png" '1280x1!' 1)"
    panel=$(convert "$WORK/wayland/output.png" -crop 1x720+640+0 -depth 8 txt:- |
        awk 'NR == 2 { first = $3 } NR > 1 && $3 != first { print NR - 2; exit }')
    [ "${width:-0}x${height:-0}" = 640x480 ] && [ "$top" -ge "$panel" ] && [ $((top + height)) -le 720 ] ||
        fail "wayland: the window lies at ${width:-?}x${height:-?}+${left:-?}+${top:-?}," \
            "not whole below the ${panel}-row panel"
    before=$(cpu_ticks)
    sleep 3
    after=$(cpu_ticks)
    [ "$after" = "$before" ] || fail "wayland: the options screen used $((after - before)) ticks of CPU in 3 s"
    # Weston's output repaints less often than 60 times a second (about every 19.5 ms here): each of a
    # slide's pictures must still reach it, one of its frames apart, none dropped between two repaints.
    DISPLAY=$OUTER_DISPLAY check_slides wayland "$OUTPUT_WIN" 33.33
    # What SDL's Wayland driver says of window frames it cannot draw is not the game's.
    errors=$(game_errors | grep -v -e '^Couldn.t open plugin directory' -e '^No plugins found')
    [ -z "$errors" ] || fail "wayland: the game wrote to standard error: $errors"
    moment="Weston killed under a Wayland window"
    kill_display "$WESTON_PID"
    [ "$STATUS" = 1 ] || fail "$moment: status $STATUS"
    grep -qx 'quadrimosaic: the display was lost' "$WORK/wayland/stderr.txt" || fail "$moment: no word of it"
    stop_desktop
}

# The X server killed at four moments of a game, and Weston under a game on Xwayland.
display_lost() {
    moment="the options screen"
    start_desktop plain
    mkdir -p "$WORK/lost-options"
    start_game "$WORK/lost-options"
    wait_idle
    kill_display "$XVFB_PID"
    ended_by_loss
    stop_desktop

    moment="a slide"
    start_desktop plain
    mkdir -p "$WORK/lost-slide"
    start_game "$WORK/lost-slide"
    wait_idle
    new_game
    mark=$(log_lines)
    xdotool key Left Up Right Down
    wait_frame "$mark"
    kill_display "$XVFB_PID"
    ended_by_loss
    stop_desktop

    # A save, with the server killed as soon as the saving message shows: the slot holds the whole
    # new game, or none.
    moment="a save"
    start_desktop plain
    mkdir -p "$WORK/lost-save"
    start_game "$WORK/lost-save"
    wait_idle
    new_game
    mark=$(log_lines)
    xdotool key a
    wait_frame "$mark"
    kill_display "$XVFB_PID"
    ended_by_loss
    saved="$WORK/lost-save/vemka\$A.dat"
    if [ -e "$saved" ]; then
        [ "$(wc -l <"$saved")" = 88 ] || fail "$moment: slot A holds $(wc -l <"$saved") lines, not 88"
        grep -qv $'^[ -][0-9]\\+ \r$' "$saved" && fail "$moment: a line of slot A is not a number"
    fi
    stop_desktop

    # The player's own ending stands: Esc Esc, the exit box held, then the server gone.
    moment="the exit box"
    start_desktop plain
    mkdir -p "$WORK/lost-exit"
    start_game "$WORK/lost-exit"
    wait_idle
    new_game
    keys Escape Escape
    wait_held
    kill_display "$XVFB_PID"
    [ "$STATUS" = 0 ] || fail "$moment: the player's Esc Esc gave status $STATUS"
    stop_desktop

    # The compositor killed under the game: Xwayland goes with it.
    moment="Weston killed"
    start_desktop weston
    mkdir -p "$WORK/lost-weston"
    start_game "$WORK/lost-weston"
    wait_idle
    kill_display "$WESTON_PID"
    ended_by_loss
    stop_desktop
}

part weston && WESTON_AT_60=1 check_desktop weston
for desktop in tcp ipc deep; do
    part $desktop && check_desktop $desktop
done
part nosync && no_sync_desktop
part clock && own_clock_desktop
part slow && check_desktop slow
part hidpi && hidpi_desktop
part wayland && wayland_itself
part lost && display_lost
echo "PASS"
