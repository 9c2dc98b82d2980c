#!/bin/bash
# make play-web's server: on a free port it serves the site; on a port that is taken it says so in
# one line that names WEB_PORT=, with no Python traceback, and fails.
#   serve_web.sh SOURCE-DIRECTORY
set -u
serve="$1/scripts/serve-web"
work=$(mktemp -d "${TMPDIR:-/tmp}/qm-serve.XXXXXX")
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
echo '<title>Quadrimosaic</title>' >"$work/index.html"

# A port of this machine's choosing, held by a listener of our own while the server is asked for it.
exec 3< <(python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen()
print(s.getsockname()[1], flush=True); time.sleep(60)')
holder=$!
read -r port <&3
status=0
"$serve" "$work" "$port" >"$work/out.txt" 2>"$work/err.txt" || status=$?
kill "$holder" 2>/dev/null
[ "$status" = 1 ] || fail "serve-web on a taken port ended with $status"
[ "$(wc -l <"$work/err.txt")" = 1 ] || fail "serve-web on a taken port said: $(cat "$work/err.txt")"
grep -q "port $port is in use.*WEB_PORT=" "$work/err.txt" || fail "serve-web said: $(cat "$work/err.txt")"
[ -s "$work/out.txt" ] && fail "serve-web gave an address for a taken port: $(cat "$work/out.txt")"

# A free port: the address, then the page.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$serve" "$work" "$port" >"$work/out.txt" 2>"$work/err.txt" &
server=$!
page=""
for _ in $(seq 50); do
    page=$(python3 -c "import urllib.request; print(urllib.request.urlopen('http://127.0.0.1:$port/').read().decode())" 2>/dev/null) && break
    sleep 0.1
done
grep -q '<title>Quadrimosaic</title>' <<<"$page" || fail "serve-web served no page: $(cat "$work/err.txt")"
grep -qx "Quadrimosaic is at http://127.0.0.1:$port/ (Ctrl+C stops the server)" "$work/out.txt" ||
    fail "serve-web said: $(cat "$work/out.txt")"
echo "PASS"
