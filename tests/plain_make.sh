#!/bin/bash
# Plain make builds the game and nothing else: it sets up no test tool (no scripts/bootstrap test,
# no npm), configures no tests and runs none, and installs nothing.
#   plain_make.sh SOURCE-DIRECTORY
set -u
plan=$(make -n -C "$1" 2>&1) || { echo "FAIL: make -n failed: $plan" >&2; exit 1; }
grep -q -- '--target quadrimosaic' <<<"$plan" || { echo "FAIL: plain make does not build the game: $plan" >&2; exit 1; }
for word in 'bootstrap test' 'bootstrap web' npm 'QM_TESTS=ON' ctest cmake\ --install cpack emcc; do
    if grep -qF -- "$word" <<<"$plan"; then
        echo "FAIL: plain make runs '$word':" >&2
        echo "$plan" >&2
        exit 1
    fi
done
echo "PASS"
