#!/bin/sh
# What the script runner does with hostile input: a SCRIPT that is no script (a directory, a file
# that never ends a line), lines of odd white space and NUL bytes, two idles in a long script, a
# script far larger than the memory it may take, and a standard output that refuses its writes.
# Each ends with its status and message at once, and none crashes the runner.
#   runner_inputs.sh QUADRIMOSAIC-SCRIPT
set -u
runner=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/qm-runner-inputs.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# expect NAME STATUS PATTERN -- command...: the status, and standard error matching PATTERN
# (an empty PATTERN: nothing on standard error).
expect() {
    name=$1 status=$2 pattern=$3
    shift 4
    timeout 20 "$@" >"$work/out" 2>"$work/err"
    got=$?
    if [ -z "$pattern" ]; then
        [ -s "$work/err" ] && got="$got, and a message"
    elif ! grep -q -- "$pattern" "$work/err"; then
        got="$got, no message like '$pattern'"
    fi
    if [ "$got" != "$status" ]; then
        echo "FAIL: $name: status $got (expected $status), stderr: $(head -c 300 "$work/err")"
        failed=1
    fi
}

# script NAME STATUS PATTERN LINES [OUTPUT]: the lines (printf escapes) piped in as SCRIPT -, its
# standard output into OUTPUT (default: a file).
script() {
    printf "$4" >"$work/hostile.script"
    expect "$1" "$2" "$3" -- sh -c '"$1" - <"$2" >"$3"' sh "$runner" "$work/hostile.script" "${5:-$work/stdout}"
}

# A line of white space of any kind is a blank line; the lines after it still run (Esc ends the
# game on the options screen, status 0).
script "a CR alone" 0 "" '\r\nidle\nkey Esc\n'
script "blanks and CRs" 0 "" ' \r\r\nidle\nkey Esc\n'
script "a vertical tab" 0 "" '\v\nidle\nkey Esc\n'
script "a form feed" 0 "" '\f\nidle\nkey Esc\n'
script "every kind of white space" 0 "" ' \t\v\f\r\nidle\r\n\tkey\vEsc\f\r\n'
script "a NUL line" 2 "^-:2: unknown command '\\\\x00' (expected key" 'idle\n\000\nkey Esc\n'
script "a NUL key" 2 "^-:1: key: unknown key 'a\\\\x00'" 'key a\000\n'
script "binary bytes" 2 "^-:1: unknown command '\\\\xff\\\\xfe" '\377\376\001\n'
# Each idle's watchdog ends with its idle: two idles and ten emulated minutes later the script
# has simply run out.
script "idle idle run 700" 3 "" 'idle\nidle\nrun 700\n'
# A failed write on standard output is a script error naming its line.
script "screen - to a full disk" 2 "^-:2: cannot write standard output: No space left on device" \
    'idle\nscreen -\n' /dev/full
script "state - to a full disk" 2 "^-:3: cannot write standard output: No space left on device" \
    'idle\nkey Enter\nstate -\n' /dev/full
script "the exit box to a full disk" 2 "^-:2: cannot write standard output: No space left on device" \
    'idle\nkey Esc\n' /dev/full

# A pipe whose reader has gone before the runner writes: EPIPE reported, not a silent death by
# SIGPIPE. The runner's script comes through a FIFO, opened only once the reader has ended.
mkfifo "$work/fifo"
(
    { "$runner" - <"$work/fifo" 2>"$work/pipe.err"; echo $? >"$work/pipe.status"; } | true
) &
sleep 1
printf 'idle\nscreen -\n' >"$work/fifo"
wait
if [ "$(cat "$work/pipe.status")" != 2 ] ||
    ! grep -q "^-:2: cannot write standard output: Broken pipe" "$work/pipe.err"; then
    echo "FAIL: a closed pipe: status $(cat "$work/pipe.status"), stderr: $(cat "$work/pipe.err")"
    failed=1
fi

# 50 MB of comments, and 10 MB of keys (a million lines), played as they are read: the runner's
# memory stays far below the script's size (its high-water mark read while the last lines are still
# in the pipe). Built with AddressSanitizer, the runner would keep up to 256 MB of freed memory aside
# to catch a use after free; a little is enough for this, and leaves the runner's own to be measured.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=1"
comment='# a comment, nothing to do, and more words to make the line a little longer than most'
for case in "52428800 $comment" "10485760 key Shift"; do
    bytes=${case%% *} line=${case#* }
    rm -f "$work/fifo" && mkfifo "$work/fifo"
    "$runner" - <"$work/fifo" >/dev/null 2>&1 &
    pid=$!
    exec 3>"$work/fifo"
    yes "$line" | head -c "$bytes" >&3
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    exec 3>&-
    wait "$pid"
    if [ -z "$peak" ] || [ "$peak" -gt 81920 ]; then
        echo "FAIL: $bytes bytes of '$line' took ${peak:-?} kB (at most 80 MB allowed)"
        failed=1
    fi
done

# A pipe plays as it arrives: the screen of the first lines comes out while the rest of the
# script has still to be written.
rm -f "$work/fifo" && mkfifo "$work/fifo"
"$runner" - <"$work/fifo" >"$work/arriving" 2>&1 &
pid=$!
exec 3>"$work/fifo"
printf 'idle\nscreen -\n' >&3
for _ in $(seq 100); do
    [ "$(wc -l <"$work/arriving")" -ge 25 ] && break
    sleep 0.05
done
lines=$(wc -l <"$work/arriving")
exec 3>&-
wait "$pid"
[ "$lines" -ge 25 ] || { echo "FAIL: a piped script played nothing before its end ($lines lines out)"; failed=1; }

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
