#!/bin/sh
# Makes the desktop icons packaging/icons/quadrimosaic-SIZE.png at the usual sizes: a small board
# of the game's own with its gap, from a picture the script runner takes of icon.script, enlarged
# crisply at the PC's 4:3 and centred on a transparent square.
#   make_icon.sh QUADRIMOSAIC-SCRIPT [OUTPUT-DIRECTORY]
set -eu
runner=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
out=$(realpath "${2:-$here/icons}")
work=$(mktemp -d "${TMPDIR:-/tmp}/qm-icon.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$here/icon.script" "$work/"
# A fixed time of day gives the same shuffle, and so the same icon, every time.
# The game goes on after the script's last line: the runner then ends with status 3.
status=0
(cd "$work" && "$runner" --time 09:00:00 icon.script >/dev/null) || status=$?
[ "$status" = 3 ] || { echo "make_icon.sh: the runner failed ($status)" >&2; exit 1; }
# The board is all that is lit left of the panel (column 33, x 256) and above the title (row 23,
# y 176).
box=$(convert "$work/icon-screen.png" -crop 256x176+0+0 +repage -format '%@' info:)
w=${box%%x*}
rest=${box#*x}
h=${rest%%+*}
for size in 48 64 128 256; do
    # Whole-number enlargement first so the pixels stay square-edged, then the last step down to
    # the icon; 6 / 5 makes the pixels 1.2 times as high as wide, as on the PC's screen.
    m=$(((size + w - 1) / w))
    convert "$work/icon-screen.png" -crop "$box" +repage \
        -filter point -resize "$((w * m))x$((h * m * 6 / 5))!" \
        -filter Lanczos -resize "${size}x${size}" \
        -background none -gravity center -extent "${size}x${size}" \
        -strip "$out/quadrimosaic-$size.png"
done
