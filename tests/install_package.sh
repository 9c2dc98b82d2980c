#!/bin/bash
# The Debian package as a user gets it: made by CPack from this build, unpacked into a scratch
# root, it must hold both programs in /usr/games, the desktop entry, the icons at every size, the
# AppStream metainfo, the compressed manual pages, the licence and the changelogs, name the
# libraries it needs, and pass lintian with no error and no warning; its desktop entry must start
# its own game, and its own quadrimosaic-script must play.
#   install_package.sh BUILD-DIRECTORY QUADRIMOSAIC-SCRIPT
set -u
build=$(realpath "$1")
runner=$(realpath "$2")
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file lintian appstreamcli desktop-file-validate; do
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
id=io.github.quadrimosaic.quadrimosaic
doc=usr/share/doc/quadrimosaic
for file in usr/games/quadrimosaic usr/games/quadrimosaic-script \
    usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/$id.png \
    usr/share/man/man6/quadrimosaic.6.gz usr/share/man/man6/quadrimosaic-script.6.gz \
    $doc/copyright $doc/changelog.gz $doc/changelog.Debian.gz; do
    [ -f "$root/$file" ] || fail "the package has no $file"
done
[ -z "$(ls "$root/usr/bin" 2>/dev/null)" ] || fail "the package has programs in /usr/bin: $(ls "$root/usr/bin")"
for size in 48 64 128 256; do
    got=$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
    [[ "$got" == "PNG image data, $size x $size,"* ]] || fail "the $size-pixel icon is: $got"
done
file -b "$root/usr/games/quadrimosaic" | grep -q ', stripped' || fail "quadrimosaic is not stripped"

# The manual pages carry the version and the release's date.
for page in "$root"/usr/share/man/man6/*.6.gz; do
    heading=$(zcat "$page" | head -1)
    [[ "$heading" =~ ^\.TH\ [A-Z-]+\ 6\ \"[0-9]{4}-[0-9]{2}-[0-9]{2}\"\ \"Quadrimosaic\ [0-9.]+\" ]] ||
        fail "$(basename "$page") opens with: $heading"
done

# The licence in Debian's machine-readable form, naming the MIT licence; the changelogs readable,
# the package's own giving the package's version.
copyright="$root/$doc/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'License: Expat' "$copyright" && grep -q 'MIT licence' "$copyright" ||
    fail "the copyright file does not name the MIT licence"
zcat "$root/$doc/changelog.gz" | head -1 | grep -q "^Quadrimosaic $(dpkg-deb -f "$deb" Version | cut -d- -f1) (" ||
    fail "changelog.gz does not open with this version: $(zcat "$root/$doc/changelog.gz" | head -1)"
zcat "$root/$doc/changelog.Debian.gz" >"$work/changelog.Debian"
debian_version=$(dpkg-parsechangelog -l "$work/changelog.Debian" -S Version 2>&1)
[ "$debian_version" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "changelog.Debian.gz gives version $debian_version, the package $(dpkg-deb -f "$deb" Version)"

# Debian's own checks: lintian (as sgt-puzzles and gnome-taquin have it, no error and no warning),
# the metainfo as software centres read it, the desktop entry as desktops read it.
lintian "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || true
grep -E '^[EW]: ' "$work/lintian.txt" && fail "lintian: errors or warnings above"
grep -qiE 'error|fail' "$work/lintian.err" && fail "lintian did not run: $(cat "$work/lintian.err")"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
    fail "appstreamcli: $(cat "$work/appstream.txt")"
grep -qE '^[EWIP]: ' "$work/appstream.txt" && fail "appstreamcli: $(cat "$work/appstream.txt")"
# The whole root as a software centre reads it: the metainfo beside its desktop entry.
appstreamcli validate-tree --no-net --pedantic "$root" >"$work/appstream-tree.txt" 2>&1 &&
    ! grep -qE '^[EWIP]: ' "$work/appstream-tree.txt" || fail "appstreamcli validate-tree: $(cat "$work/appstream-tree.txt")"
desktop_file="$root/usr/share/applications/$id.desktop"
desktop-file-validate "$desktop_file" || fail "desktop-file-validate: see above"
grep -q "^Icon=$id\$" "$desktop_file" || fail "the desktop entry names another icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo names another desktop entry"

# The desktop entry's command, run with the package's /usr/games first on the path as a desktop
# has Debian's, starts the package's game in the player's data folder; with no display to open it
# then ends with status 1 and its one line.
exec_line=$(sed -n 's/^Exec=//p' "$desktop_file")
mkdir -p "$work/home"
status=0
(cd "$work" && eval "env -i PATH=$root/usr/games:/usr/bin:/bin HOME=$work/home XDG_DATA_HOME=$work/data $exec_line") \
    >"$work/desktop.out" 2>"$work/desktop.err" || status=$?
[ "$status" = 1 ] && grep -q '^quadrimosaic: ' "$work/desktop.err" ||
    fail "the desktop entry's command ($exec_line) ended with $status: $(cat "$work/desktop.err")"
[ -d "$work/data/quadrimosaic" ] || fail "the desktop entry's game did not play in the data folder"

# The installed runner plays a game to its end as the built one does.
printf 'idle\nkey Enter\nidle\nkey Up Left\nidle\nstate -\nkey Esc\nidle\nkey Esc\n' >"$work/play.script"
(cd "$work" && "$runner" --time 10:00:00 play.script >built.txt)
built=$?
(cd "$work" && "$root/usr/games/quadrimosaic-script" --time 10:00:00 play.script >installed.txt)
installed=$?
[ "$installed" = 0 ] && [ "$built" = 0 ] || fail "the runners ended with $installed (installed), $built (built)"
cmp -s "$work/built.txt" "$work/installed.txt" || fail "the installed runner played another game"
grep -q '^moves ' "$work/installed.txt" || fail "the installed runner wrote no state"
echo "PASS"
