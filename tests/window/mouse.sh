#!/bin/bash
# The mouse in the real window, as the player sees it: exactly one pointer everywhere (the game's
# arrow where it follows the hand, the desktop's own pointer where it cannot: on the options
# screen, which hides it, and over the side panel and the bottom rows, outside the range the game
# set), the arrow back after a new game's opening without the mouse moving, and a quick click
# (press and release at once, as xdotool and touchpads give it) moving a block.
#   mouse.sh QUADRIMOSAIC QUADRIMOSAIC-SCRIPT
set -u
GAME=$(realpath "$1")
. "$(dirname "$0")/xvfb_session.bash"
need_tools
[ -x "${QM_X_CURSOR:-}" ] || { echo "SKIP: QM_X_CURSOR does not name the cursor probe"; exit 0; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qm-window.XXXXXX")
trap stop_all EXIT
start_xvfb
mkdir -p "$WORK/game"

# The window is 960 x 720 on this screen: a picture pixel is 3 window pixels across, 3.6 down.
hand_at() {
    xdotool mousemove --window "$WID" $(($1 * 3 + 1)) $(($2 * 36 / 10 + 1))
    sleep 0.3
}

# The desktop's pointer as the X server draws it: shown or hidden.
system_pointer() {
    "$QM_X_CURSOR"
}

# Near-white pixels of the window's picture in the 7 x 11 box of the game's arrow at pixel X, Y.
arrow_pixels() {
    window_picture 320 200 "$WORK/picture.png"
    convert "$WORK/picture.png" -crop "7x11+$1+$2" +repage -threshold 80% \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Sets VALUES to the numbers of the saved game in slot $1 (after pressing its key).
saved_values() {
    local mark
    mark=$(log_lines)
    keys "$1"
    wait_idle "$mark"
    VALUES=($(tr -d '\r' <"$WORK/game/vemka\$${1^^}.dat"))
}

start_game "$WORK/game"
wait_idle

# The options screen: the game hides its pointer, so the desktop's shows.
hand_at 190 130
[ "$(system_pointer)" = shown ] || fail "on the options screen the desktop's pointer is hidden"

# A new game, the hand at rest over the black below right of the board, inside the range.
new_game
sleep 0.5
[ "$(system_pointer)" = hidden ] || fail "after the opening the desktop's pointer still shows"
[ "$(arrow_pixels 190 130)" -ge 10 ] || fail "after the opening the game's arrow is not under the resting hand"

# Over the side panel and over the bottom rows the driver holds the pointer at the range's edge
# (x 219, y 146): there the desktop's pointer shows and no arrow is left behind.
while read -r x y heldX heldY where; do
    hand_at "$x" "$y"
    [ "$(system_pointer)" = shown ] || fail "over $where the desktop's pointer is hidden"
    [ "$(arrow_pixels "$heldX" "$heldY")" = 0 ] || fail "over $where the game's arrow waits at $heldX, $heldY"
    [ "$(arrow_pixels 190 130)" = 0 ] || fail "over $where the game's arrow stays where it was"
done <<'PLACES'
280 60 219 60 the side panel
100 185 100 146 the title row
PLACES
hand_at 190 130
[ "$(system_pointer)" = hidden ] || fail "back over the board the desktop's pointer shows"
[ "$(arrow_pixels 190 130)" -ge 10 ] || fail "back over the board the game's arrow is missing"

# A quick click beside the blank moves one block: the blank goes one row towards the click.
# Cells of a 6 x 6 board start at pixel 23 and lie 24 pixels apart across, 16 down.
saved_values a
col=${VALUES[3]} row=${VALUES[4]} moves=${VALUES[5]}
if [ "$row" -lt 6 ]; then toward=1; else toward=-1; fi
hand_at $((23 + 24 * (col - 1) + 12)) $((23 + 16 * (row - 1 + toward) + 8))
mark=$(log_lines)
xdotool click 1
wait_idle "$mark"
saved_values b
[ "${VALUES[5]}" = $((moves + 1)) ] || fail "a quick click made $((VALUES[5] - moves)) moves, not 1"
[ "${VALUES[3]} ${VALUES[4]}" = "$col $((row + toward))" ] ||
    fail "a quick click moved the blank from $col, $row to ${VALUES[3]}, ${VALUES[4]}"

keys Escape Escape
wait_held
keys space
wait_game_end
errors=$(game_errors)
[ -z "$errors" ] || fail "the game wrote to standard error: $errors"
echo "PASS"
