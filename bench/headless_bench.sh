#!/bin/bash
# How long the script runner takes over a 9 x 9 game at the highest mix-up level: the options, the
# opening, the whole shuffle and 100 slides (bench/headless_game.script), as the whole process,
# start-up included. CPU time is user + system from the kernel's accounting of each finished run
# (wait4), the median over the runs after one not counted; with valgrind installed, the
# instructions of one run as well.
#   bench/headless_bench.sh [QUADRIMOSAIC_SCRIPT [RUNS]]      (RUNS: 21 unless given)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
RUNNER=$(realpath "${1:-$here/../build/quadrimosaic-script}")
RUNS=${2:-21}
SCRIPT=$here/headless_game.script
# A fixed time of day gives the same shuffle every run; the game is still playing when the script
# ends (status 3).
ARGS=(--time 09:00:00 "$SCRIPT")

python3 - "$RUNS" "$RUNNER" "${ARGS[@]}" <<'PY'
import os, statistics, sys
runs, command = int(sys.argv[1]), sys.argv[2:]
cpu_ms = []
for i in range(runs + 1):
    null = os.open(os.devnull, os.O_WRONLY)
    pid = os.posix_spawn(command[0], command, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, null, 1)])
    os.close(null)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 3:
        sys.exit(f"headless_bench: the runner ended with status {os.waitstatus_to_exitcode(status)}")
    if i > 0:
        cpu_ms.append((usage.ru_utime + usage.ru_stime) * 1000)
print(f"headless 9 x 9 level-10 set-up + 100 moves: {statistics.median(cpu_ms):.1f} ms CPU "
      f"(median of {runs}; {min(cpu_ms):.1f} .. {max(cpu_ms):.1f})")
PY
if command -v valgrind >/dev/null; then
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$RUNNER" "${ARGS[@]}" 2>&1 >/dev/null |
        awk '/refs:/ { gsub(",", "", $NF); printf "instructions (callgrind, one run): %.1f M\n", $NF / 1e6 }'
fi
