#!/bin/bash
# Started from the desktop entry the game plays in the player's data folder, and the folders it
# makes for it are the player's alone (0700) whatever the umask; a home folder that is not there
# is said so and never made, and the game plays on where it was started.
#   data_folder.sh QUADRIMOSAIC QUADRIMOSAIC-SCRIPT
set -u
. "$(dirname "$0")/xvfb_session.bash"
begin_window_test "$@"

# play_from_desktop DIR VARIABLES...: a game from the desktop entry, ended by Esc and a key.
GAME_ARGS=(--desktop)
play_from_desktop() {
    local dir=$1
    shift
    mkdir -p "$dir"
    start_game "$dir" "$@"
    wait_idle
    CWD=$(readlink "/proc/$GAME_PID/cwd")
    keys Escape
    wait_held
    keys space
    wait_game_end
    [ "$STATUS" = 0 ] || fail "a game from the desktop entry gave status $STATUS"
}

# mode_of PATH: its permission bits in octal.
mode_of() {
    stat -c %a "$1"
}

umask 022
mkdir -p "$WORK/home"
play_from_desktop "$WORK/from-home" HOME="$WORK/home" XDG_DATA_HOME=
[ "$CWD" = "$WORK/home/.local/share/quadrimosaic" ] || fail "with HOME alone the game played in $CWD"
for made in .local .local/share .local/share/quadrimosaic; do
    [ "$(mode_of "$WORK/home/$made")" = 700 ] || fail "~/$made was made $(mode_of "$WORK/home/$made")"
done
[ "$(mode_of "$WORK/home")" = 755 ] || fail "the home folder's own mode changed"

play_from_desktop "$WORK/from-xdg" HOME="$WORK/home" XDG_DATA_HOME="$WORK/xdg/data/"
[ "$CWD" = "$WORK/xdg/data/quadrimosaic" ] || fail "with XDG_DATA_HOME the game played in $CWD"
for made in xdg xdg/data xdg/data/quadrimosaic; do
    [ "$(mode_of "$WORK/$made")" = 700 ] || fail "$made was made $(mode_of "$WORK/$made")"
done

play_from_desktop "$WORK/no-home" HOME="$WORK/gone" XDG_DATA_HOME=
[ -e "$WORK/gone" ] && fail "the game made the missing home folder"
[ "$CWD" = "$WORK/no-home" ] || fail "without its home the game played in $CWD, not where it was started"
grep -q "^quadrimosaic: $WORK/gone: No such file or directory$" "$WORK/no-home/stderr.txt" ||
    fail "a missing home folder was not named: $(game_errors)"
echo "PASS"
