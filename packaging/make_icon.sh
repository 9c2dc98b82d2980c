#!/bin/sh
# Makes packaging/quadrimosaic.png, the desktop icon: the game's own block 1, cut from a picture
# the script runner takes of icon.script, enlarged crisply at the PC's 4:3 and centred on 128 x 128.
#   make_icon.sh QUADRIMOSAIC-SCRIPT
set -eu
runner=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qm-icon.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$here/icon.script" "$work/"
# A fixed time of day gives the same shuffle, and so the same icon, every time.
# The game goes on after the script's last line: the runner then ends with status 3.
status=0
(cd "$work" && "$runner" --time 09:00:00 icon.script >/dev/null) || status=$?
[ "$status" = 3 ] || { echo "make_icon.sh: the runner failed ($status)" >&2; exit 1; }
# The cells of a 6 x 6 board start at pixel 23 and lie 24 pixels apart across, 16 down.
cell=$(awk '$1 == "board" { for (c = 1; c <= 9; c++) if ($(c + 2) == 1) print c, $2 }' "$work/icon-state.txt")
col=${cell% *}
row=${cell#* }
x=$((23 + 24 * (col - 1)))
y=$((23 + 16 * (row - 1)))
# 5 x 6 keeps the pixels 1.2 times as high as wide.
convert "$work/icon-screen.png" -crop "24x16+$x+$y" +repage -filter point -resize '120x96!' \
    -background none -gravity center -extent 128x128 "$here/quadrimosaic.png"
