#!/bin/sh
# The desktop icons are pictures of the game's own board: made anew from this build's runner, they
# must show the same pixels as the ones in packaging/icons, or the game's drawing has changed and
# packaging/make_icon.sh must be run again.
#   icons_in_step.sh QUADRIMOSAIC-SCRIPT
set -u
for tool in convert compare; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (scripts/bootstrap installs it)"; exit 0; }
done
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qm-icons.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$here/../packaging/make_icon.sh" "$1" "$work" || { echo "FAIL: make_icon.sh failed" >&2; exit 1; }
for committed in "$here"/../packaging/icons/quadrimosaic-*.png; do
    name=$(basename "$committed")
    [ -f "$work/$name" ] || { echo "FAIL: make_icon.sh no longer makes $name" >&2; exit 1; }
    differing=$(compare -metric AE "$committed" "$work/$name" null: 2>&1)
    [ "$differing" = 0 ] || { echo "FAIL: $name differs from the game's board in $differing pixels" >&2; exit 1; }
done
[ "$(ls "$work" | wc -l)" = "$(ls "$here"/../packaging/icons | wc -l)" ] ||
    { echo "FAIL: make_icon.sh makes icons that packaging/icons lacks" >&2; exit 1; }
echo "PASS"
