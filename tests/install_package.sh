#!/bin/bash
# The Debian package as a user gets it: made by CPack from this build, unpacked into a scratch
# root, it must hold both programs, the desktop entry, the icons at every size and the manual
# pages, name the libraries it needs, and its own quadrimosaic-script must play.
#   install_package.sh BUILD-DIRECTORY QUADRIMOSAIC-SCRIPT
set -u
build=$(realpath "$1")
runner=$(realpath "$2")
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
    command -v "$tool" >/dev/null 2>&1 ||
        { echo "SKIP: $tool is not installed (scripts/bootstrap installs it)"; exit 0; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/qm-package.XXXXXX")
trap '[ -z "${keep:-}" ] && rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    keep=1
    echo "(files kept in $work)" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -5 "$work/cpack.log")"
debs=("$work"/out/*.deb)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libsdl2-2.0-0 libpng16-16; do
    [[ "$depends" == *"$library"* ]] || fail "the package does not depend on $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = quadrimosaic ] || fail "the package is called $(dpkg-deb -f "$deb" Package)"

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
for file in usr/bin/quadrimosaic usr/bin/quadrimosaic-script \
    usr/share/applications/quadrimosaic.desktop \
    usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/quadrimosaic.png \
    usr/share/man/man6/quadrimosaic.6 usr/share/man/man6/quadrimosaic-script.6; do
    [ -f "$root/$file" ] || fail "the package has no $file"
done
for size in 48 64 128 256; do
    got=$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/quadrimosaic.png")
    [[ "$got" == "PNG image data, $size x $size,"* ]] || fail "the $size-pixel icon is: $got"
done
file -b "$root/usr/bin/quadrimosaic" | grep -q ', stripped' || fail "quadrimosaic is not stripped"
grep -q '^Exec=.*quadrimosaic$' "$root/usr/share/applications/quadrimosaic.desktop" ||
    fail "the desktop entry does not start quadrimosaic"
grep -q '@PROJECT_VERSION@' "$root"/usr/share/man/man6/*.6 && fail "a manual page lacks its version"

# The installed runner plays a game to its end as the built one does.
printf 'idle\nkey Enter\nidle\nkey Up Left\nidle\nstate -\nkey Esc\nidle\nkey Esc\n' >"$work/play.script"
(cd "$work" && "$runner" --time 10:00:00 play.script >built.txt)
built=$?
(cd "$work" && "$root/usr/bin/quadrimosaic-script" --time 10:00:00 play.script >installed.txt)
installed=$?
[ "$installed" = 0 ] && [ "$built" = 0 ] || fail "the runners ended with $installed (installed), $built (built)"
cmp -s "$work/built.txt" "$work/installed.txt" || fail "the installed runner played another game"
grep -q '^moves ' "$work/installed.txt" || fail "the installed runner wrote no state"
echo "PASS"
