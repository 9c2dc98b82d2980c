#!/bin/sh
# Runs one end-to-end script of the game and compares what came out with what is expected.
#   run_script_test.sh RUNNER DIR/NAME.script
# The script runs in a fresh directory, which first receives DIR/NAME.files/* (saved games to load)
# when they exist, with the options of a first line "# options: ...". Its standard output, error
# and status land there as stdout.txt, stderr.txt and status.txt, beside any file the game or the
# script wrote; every file of DIR/NAME.expected/ must then match its namesake byte for byte.
# With QM_UPDATE_EXPECTED=1 the files named in NAME.expected/ are written from this run instead
# (read them against the game's rules before keeping them).
set -u

runner=$1
script=$(realpath "$2")
dir=$(dirname "$script")
name=$(basename "$script" .script)
expected="$dir/$name.expected"

work=$(mktemp -d "${TMPDIR:-/tmp}/qm-script-$name.XXXXXX")
if [ -d "$dir/$name.files" ]; then
    cp -R "$dir/$name.files/." "$work/"
fi

options=$(sed -n '1s/^# options://p' "$script")
# The script runs from a copy beside it, so that its messages name it without the source tree's path.
cp "$script" "$work/$name.script"
# shellcheck disable=SC2086  # the options are words
(cd "$work" && "$runner" $options "$name.script" >stdout.txt 2>stderr.txt; echo $? >status.txt)

if [ ! -d "$expected" ]; then
    echo "no $expected; output kept in $work" >&2
    exit 1
fi

failed=0
for want in "$expected"/*; do
    file=$(basename "$want")
    if [ "${QM_UPDATE_EXPECTED:-0}" = 1 ]; then
        cp "$work/$file" "$want" || failed=1
    elif ! cmp -s "$want" "$work/$file"; then
        echo "--- $file differs (expected vs this run):"
        diff -u "$want" "$work/$file" || true
        failed=1
    fi
done

if [ "$failed" = 0 ]; then
    rm -rf "$work"
else
    echo "output kept in $work; stderr was:" >&2
    cat "$work/stderr.txt" >&2
fi
exit "$failed"
