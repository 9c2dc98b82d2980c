#!/bin/bash
# What the window program does before any window: --help and --version answer and end, any other
# argument is refused, and a display that is missing, empty or has no server behind it ends the
# program at once with one line and status 1. Then, on a real display, the window carries the
# game's icon.
#   command_line.sh QUADRIMOSAIC QUADRIMOSAIC-SCRIPT
set -u
GAME=$(realpath "$1")
RUNNER=$(realpath "$2")
. "$(dirname "$0")/xvfb_session.bash"
need_tools
command -v xprop >/dev/null && command -v xdpyinfo >/dev/null ||
    { echo "SKIP: xprop and xdpyinfo are not installed (scripts/bootstrap installs them)"; exit 0; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qm-window.XXXXXX")
trap stop_all EXIT
VERSION=$(sed -n 's/^project(Quadrimosaic VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")

# Runs env "$@" in $WORK, at most 10 s; sets STATUS, OUT, ERR and MS (how long it ran).
run() {
    local start
    start=$(date +%s%N)
    (cd "$WORK" && exec timeout 10 env "$@" >out.txt 2>err.txt)
    STATUS=$?
    MS=$((($(date +%s%N) - start) / 1000000))
    OUT=$(cat "$WORK/out.txt")
    ERR=$(cat "$WORK/err.txt")
}

# The answers, none of which needs a display.
run -u DISPLAY -u WAYLAND_DISPLAY "$GAME" --version
[ "$STATUS" = 0 ] && [ "$OUT" = "quadrimosaic $VERSION" ] && [ -z "$ERR" ] ||
    fail "--version: status $STATUS, said '$OUT' '$ERR'"
[ "$("$RUNNER" --version)" = "quadrimosaic-script $VERSION" ] || fail "the runner's --version: $("$RUNNER" --version)"
run -u DISPLAY -u WAYLAND_DISPLAY "$GAME" --help
[ "$STATUS" = 0 ] && [ -z "$ERR" ] || fail "--help: status $STATUS, $ERR"
for word in Usage Enter Esc "vemka\$A.dat" quadrimosaic; do
    grep -qF "$word" "$WORK/out.txt" || fail "--help does not mention $word"
done
while read -r args; do
    # shellcheck disable=SC2086  # the arguments are words
    run -u DISPLAY -u WAYLAND_DISPLAY "$GAME" $args
    [ "$STATUS" = 2 ] && [ -z "$OUT" ] && [ "$(wc -l <"$WORK/err.txt")" = 1 ] ||
        fail "'$args' gave status $STATUS and said '$OUT' '$ERR'"
done <<'CASES'
--bogus
play
-v
--help now
--version --help
--desktop --help
--help --desktop
CASES

# No usable display: nothing on standard output, one line on standard error saying what was tried
# and why it failed, status 1, at once. :4093 names a server nobody started, qm-nobody a Wayland
# socket nobody made; the check makes sure of the first.
xdpyinfo -display :4093 >/dev/null 2>&1 && fail "something answers on :4093; the test needs it silent"
while read -r name settings; do
    # shellcheck disable=SC2086
    run $settings "$GAME"
    [ "$STATUS" = 1 ] || fail "$name: status $STATUS"
    [ -z "$OUT" ] || fail "$name: wrote to standard output"
    [ "$(wc -l <"$WORK/err.txt")" = 1 ] || fail "$name: said '$ERR'"
    # What was tried and why it failed, never an empty reason.
    echo "$ERR" | grep -q -E ': (no display to open the window on|cannot open the window: tried .*: [^ ].*)' ||
        fail "$name: said '$ERR'"
    [ "$MS" -lt 1000 ] || fail "$name: took $MS ms to give up"
done <<'CASES'
unset -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
empty -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=
no-server -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4093
no-compositor -u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY=qm-nobody XDG_RUNTIME_DIR=/tmp
no-runtime-folder -u DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=qm-nobody
neither -u SDL_VIDEODRIVER DISPLAY=:4093 WAYLAND_DISPLAY=qm-nobody XDG_RUNTIME_DIR=/tmp
asked-for -u WAYLAND_DISPLAY DISPLAY=:4093 SDL_VIDEODRIVER=wayland,x11 XDG_RUNTIME_DIR=/tmp
CASES

# The icon on the window: _NET_WM_ICON holds width, height, then that many pixels, most of them
# lit (the board fills the icon's width and most of its height).
start_xvfb
mkdir -p "$WORK/icon"
start_game "$WORK/icon"
wait_idle
icon=$(xprop -id "$WID" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | tr -d ',' |
    awk '{ lit = 0; for (i = 5; i <= NF; i++) if ($i != 0) lit++; print $3, $4, NF - 4, (lit > 1000) }')
[ "$icon" = "64 64 4096 1" ] || fail "the window's icon is '$icon' (width, height, pixels, mostly lit)"
keys Escape
wait_held
keys space
wait_game_end
echo "PASS"
