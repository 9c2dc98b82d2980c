#!/bin/bash
# The README's recipe for other systems, run as it is written in a copy of the source with no
# build folder: a release configure without the tests, and a build of the game, which must not
# stop at a warning of this machine's compiler. Then make install puts the programs under a scratch
# prefix and make uninstall takes away all it put there.
#   readme_recipe.sh SOURCE-DIRECTORY
set -u
source=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/qm-recipe.XXXXXX")
trap '[ -z "${keep:-}" ] && rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    keep=1
    echo "(files kept in $work)" >&2
    exit 1
}

# The recipe: the commands of the README's block that configures with -DQM_TESTS=OFF, up to
# starting the game, which needs a display.
recipe=$(awk '/^```/ { if (block) { if (found) exit; block = 0; lines = "" } else block = 1; next }
              block { lines = lines $0 "\n"; if ($0 ~ /-DQM_TESTS=OFF/) found = 1 }
              END { if (found) printf "%s", lines }' "$source/README.md" | grep -v '^build/quadrimosaic')
grep -q '^cmake -S \. -B build ' <<<"$recipe" && grep -q '^cmake --build build' <<<"$recipe" ||
    fail "the README's recipe is not two cmake commands: $recipe"

mkdir "$work/src"
tar -C "$source" --exclude='./build*' --exclude=./.git --exclude=./tests/web/node_modules \
    --exclude=./bench/web/node_modules --exclude='./vemka$*' -cf - . | tar -C "$work/src" -xf - ||
    fail "cannot copy the source"
# The recipe's build has no -j; the build tool is given the jobs by its own variable.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
(cd "$work/src" && bash -e <<<"$recipe") >"$work/recipe.log" 2>&1 || fail "the recipe failed: $(tail -20 "$work/recipe.log")"
version=$("$work/src/build/quadrimosaic" --version) || fail "the recipe's quadrimosaic does not run"
[[ "$version" == "quadrimosaic "[0-9]* ]] || fail "quadrimosaic --version says: $version"

prefix="$work/prefix"
make -C "$work/src" install RELEASE=build PREFIX="$prefix" JOBS=4 >"$work/install.log" 2>&1 ||
    fail "make install failed: $(tail -20 "$work/install.log")"
for program in quadrimosaic quadrimosaic-script; do
    [ -x "$prefix/games/$program" ] || fail "make install put no $program in PREFIX/games"
done
for file in share/doc/quadrimosaic/changelog.Debian.gz share/lintian/overrides/quadrimosaic; do
    [ -e "$prefix/$file" ] && fail "make install put the Debian package's own $file in PREFIX"
done
make -C "$work/src" uninstall RELEASE=build PREFIX="$prefix" JOBS=4 >"$work/uninstall.log" 2>&1 ||
    fail "make uninstall failed: $(tail -20 "$work/uninstall.log")"
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || fail "make uninstall left: $left"
echo "PASS"
