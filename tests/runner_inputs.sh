#!/bin/sh
# What the script runner does with a SCRIPT that is no script: a directory is one it cannot read,
# and a file that never ends a line (/dev/zero) stops at the line limit; both status 2 at once.
#   runner_inputs.sh QUADRIMOSAIC-SCRIPT
set -u
runner=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/qm-runner-inputs.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

expect() {  # expect NAME STATUS PATTERN -- command...
    name=$1 status=$2 pattern=$3
    shift 4
    timeout 20 "$@" >"$work/out" 2>"$work/err"
    got=$?
    if [ "$got" != "$status" ] || ! grep -q -- "$pattern" "$work/err"; then
        echo "FAIL: $name: status $got (expected $status), stderr: $(head -c 300 "$work/err")"
        failed=1
    fi
}

mkdir "$work/scripts"
expect "a directory" 2 "cannot read $work/scripts" -- "$runner" "$work/scripts"
expect "/dev/zero" 2 "^/dev/zero:1: line longer than 65536 characters" -- "$runner" /dev/zero
head -c 70000 /dev/zero | tr '\0' ' ' >"$work/long.script"
printf '\nidle\n' >>"$work/long.script"
expect "a long line" 2 "long.script:1: line longer than 65536 characters" -- "$runner" "$work/long.script"
# Just inside the limit a line is still read (a blank line, skipped), and the script runs.
head -c 65536 /dev/zero | tr '\0' ' ' >"$work/inside.script"
printf '\nidle\nkey Esc\n' >>"$work/inside.script"
(cd "$work" && timeout 20 "$runner" inside.script >out 2>err)
[ $? = 0 ] || { echo "FAIL: a line of 65536 characters: $(cat "$work/err")"; failed=1; }
[ "$failed" = 0 ] && echo PASS
exit "$failed"
