#!/bin/sh
# Inspects the Debian package: its files, its control fields and dependencies, lintian, the AppStream metainfo, the menu entry, the icons, the manual pages, the licence and the version it states, and the packaged tool on the packaged library.
# Usage: check_package.sh PACKAGE.deb
# Every tool it uses must be there: a check that cannot run is a failure.
set -eu

deb=$(realpath -- "$1")
here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)

. "$here/../support/checks.sh"
for tool in dpkg-deb lintian appstreamcli desktop-file-validate man; do
    command -v "$tool" >/dev/null 2>&1 || die "$tool is not installed (scripts/deps.sh test)"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/talvenorix-package.XXXXXX")
trap 'rm -rf -- "$tmp"' EXIT
tree=$tmp/tree
dpkg-deb -x "$deb" "$tree"

# --- Files -------------------------------------------------------------------
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort >"$tmp/files"
{
    grep -v '^#' "$here/files.txt"
    for file in $library_files; do echo "/usr/share/games/talvenorix/$file"; done
} | sort >"$tmp/expected"
if ! diff -u "$tmp/expected" "$tmp/files" >"$tmp/files.diff"; then
    cat "$tmp/files.diff" >&2
    fail "the package's files differ from tests/package/files.txt (- expected, + found)"
fi
# dpkg-deb -c: mode, owner, size, date, time, path
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print }' >"$tmp/owners"
check "every file belongs to root" test ! -s "$tmp/owners"
for exe in usr/games/talvenorix usr/games/talvenorix-puzzles usr/libexec/talvenorix/talvenorix \
    usr/libexec/talvenorix/data-folder; do
    check "$exe is executable" test -x "$tree/$exe"
done

# --- Control fields ------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
check "the package is talvenorix" test "$(field Package)" = talvenorix
check "its section is games" test "$(field Section)" = games
check "the file is named after the package" test "$(basename "$deb")" = "talvenorix_$(field Version)_$(field Architecture).deb"
version=$(head -n 1 "$here/../../VERSION")
check "the package's version is VERSION's, $version" test "$(field Version)" = "$version"
depends=$(field Depends)
echo "Depends: $depends"
# From the libraries the executables link, with the versions they need.
for library in libc6 libstdc++6 libfreetype6 libpng16-16 libxcb1 libxcb-shm0 libxcb-randr0 \
    libxcb-cursor0 libxcb-icccm4 libxkbcommon-x11-0 libqqwing2v5 libwayland-client0 libwayland-cursor0 libxkbcommon0; do
    check "Depends names $library" sh -c 'printf "%s\n" "$1" | tr "," "\n" | grep -q "^ *$2\( \|$\)"' sh "$depends" "$library"
done
check "Depends holds versions from the shared libraries" sh -c 'printf "%s" "$1" | grep -q "(>= "' sh "$depends"
check "Recommends x-terminal-emulator, the menu entry's terminal" \
    sh -c 'dpkg-deb -f "$1" Recommends | tr "," "\n" | grep -q "\(^\|| *\)x-terminal-emulator *$"' sh "$deb"
check "Suggests x11-utils (xmessage), the menu entry's message where no terminal is" \
    sh -c 'dpkg-deb -f "$1" Suggests | tr ",|" "\n\n" | grep -q "^ *x11-utils *$"' sh "$deb"
check "Depends names no development package" sh -c '! printf "%s" "$1" | grep -q -- "-dev"' sh "$depends"
# The control part is listed first, so that a package that cannot be read
# fails here instead of showing no scripts.
check "the package has no maintainer scripts" sh -c '
    list=$(dpkg-deb --ctrl-tarfile "$1" | tar -t) && printf "%s\n" "$list" | grep -q "control$" &&
        ! printf "%s\n" "$list" | grep -qE "(pre|post)(inst|rm)$"' sh "$deb"

# --- lintian -------------------------------------------------------------------
echo "lintian:"
if ! lintian --fail-on error,warning --display-info --pedantic "$deb" >"$tmp/lintian" 2>&1; then
    fail "lintian reports errors or warnings"
fi
sed -e '/^running with root privileges/d' -e 's/^/  /' "$tmp/lintian"

# --- AppStream ----------------------------------------------------------------
metainfo=$tree/usr/share/metainfo/org.talvenorix.Talvenorix.metainfo.xml
check "appstreamcli accepts the metainfo" appstreamcli validate --no-net "$metainfo"
for tag in '<summary xml:lang="ro">' '<content_rating type="oars-1.1"' '<category>Game</category>' \
           '<launchable type="desktop-id">talvenorix.desktop</launchable>' '<screenshot type="default">'; do
    check "the metainfo has $tag" grep -qF -- "$tag" "$metainfo"
done

# --- Menu entry and icons --------------------------------------------------------
desktop=$tree/usr/share/applications/talvenorix.desktop
check "desktop-file-validate accepts the menu entry" desktop-file-validate "$desktop"
check "the menu entry starts /usr/games/talvenorix" grep -qx 'Exec=/usr/games/talvenorix --from-menu' "$desktop"
check "the menu entry puts the game in the Games menu" grep -qx 'Categories=Game;LogicGame;' "$desktop"
# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }'; }
for icon in "$tree"/usr/share/icons/hicolor/*x*/apps/talvenorix.png; do
    size=${icon%/apps/*}
    size=${size##*/}
    check "the $size icon is a PNG image" test "$(od -An -c -j1 -N3 "$icon" | tr -d ' ')" = PNG
    check "the $size icon is $size pixels" test "$(png_size "$icon")" = "$size"
done

# --- Manual pages ----------------------------------------------------------------
for page in talvenorix talvenorix-puzzles; do
    file=$tree/usr/share/man/man6/$page.6.gz
    if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" >"$tmp/$page.txt" 2>"$tmp/$page.err"; then
        fail "man -l cannot render $page(6)"
    fi
    if [ -s "$tmp/$page.err" ]; then
        cat "$tmp/$page.err" >&2
        fail "man -l warns about $page(6)"
    fi
    check "$page(6) has its NAME line" grep -q "^ *$page - " "$tmp/$page.txt"
done

# --- Licence and version ------------------------------------------------------------
check "the package states its licence and one version" sh "$here/check_release.sh" "$tree" "$version"

# --- The packaged tool checks the packaged library ----------------------------------
check "the packaged puzzle tool accepts the packaged library" \
    test "$("$tree/usr/games/talvenorix-puzzles" check "$tree/usr/share/games/talvenorix")" = "library OK"

if [ "$failures" -gt 0 ]; then
    echo "$failures package check(s) failed" >&2
    exit 1
fi
echo "package checks passed: $(basename "$deb"), $(stat -c %s "$deb") bytes"
