#!/bin/sh
# The package check's licence and version part: an install of this build
# passes it, and each damage the check is there for is caught and named.
# The source's COPYING is the text of the licence the package names.
# Usage: release_check_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -eu

cmake=$1 build=$2 source=$3
here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
. "$here/../support/checks.sh"
version=$(head -n 1 "$source/VERSION")
tmp=$(mktemp -d "${TMPDIR:-/tmp}/talvenorix-release.XXXXXX")
trap 'rm -rf -- "$tmp"' EXIT

# The files as the package lays them out, under /usr.
if ! DESTDIR="$tmp/tree" "$cmake" --install "$build" --prefix /usr >"$tmp/install.log" 2>&1; then
    cat -- "$tmp/install.log" >&2
    exit 1
fi
if ! sh "$here/check_release.sh" "$tmp/tree" "$version" 2>"$tmp/err"; then
    cat -- "$tmp/err" >&2
    fail "the installed tree fails the licence and version check"
fi

doc=usr/share/doc/talvenorix
meta=usr/share/metainfo/org.talvenorix.Talvenorix.metainfo.xml
# Each damage: the file, the sed script that makes it, and a word of the
# failure the check must print. The changelog is edited unpacked.
while IFS='#' read -r file edit word; do
    rm -rf -- "$tmp/damaged"
    cp -R -- "$tmp/tree" "$tmp/damaged"
    target=$tmp/damaged/$file
    case $file in
        *.gz) gzip -dc -- "$target" >"$tmp/before" ;;
        *) cp -- "$target" "$tmp/before" ;;
    esac
    sed -e "$edit" "$tmp/before" >"$tmp/after"
    if cmp -s -- "$tmp/before" "$tmp/after"; then
        fail "the damage '$edit' changes nothing in $file"
        continue
    fi
    case $file in
        *.gz) gzip -9n <"$tmp/after" >"$target" ;;
        *) cp -- "$tmp/after" "$target" ;;
    esac
    if sh "$here/check_release.sh" "$tmp/damaged" "$version" 2>"$tmp/err"; then
        fail "the check passes $file damaged with '$edit'"
    elif ! grep -qF -- "$word" "$tmp/err"; then
        fail "the check of $file damaged with '$edit' does not say '$word': $(cat -- "$tmp/err")"
    fi
done <<TABLE
$meta#s|GPL-3.0-or-later|LicenseRef-proprietary|#project_license
$meta#s|<release version="[^"]*"|<release version="0.1"|#metainfo's release
$doc/copyright#/^Files: \*/,/^$/s/^License: .*/License: LicenseRef-proprietary/#Files: *
$doc/copyright#s|either version 3 of the License, or (at your option)|version 3 of the License|#version 3 or later
$doc/copyright#/common-licenses/d#common-licenses/GPL-3
$doc/copyright#1s|^Format: .*|Format: none|#machine-readable
$doc/copyright#/^Files: src\/graphics\/fonts.S/,/^$/s/^License: .*/License: GPL-3+/#embedded fonts
$doc/changelog.gz#1s|([^)]*)|(0.1)|#changelog's latest entry
usr/share/man/man6/talvenorix.6.gz#s|"Talvenorix [^"]*"|"Talvenorix 0.1"|#talvenorix(6)
usr/share/man/man6/talvenorix-puzzles.6.gz#s|^\(\.TH [^ ]* 6\) [^ ]*|\1 2020-01-01|#talvenorix-puzzles(6) is not dated
$meta#s|date="[^"]*"|date="2020-01-01"|#not dated
TABLE

# The check against a VERSION that nothing else names: a bump half done.
if sh "$here/check_release.sh" "$tmp/tree" "$version.1" 2>/dev/null; then
    fail "the check passes a VERSION that the changelog and the metainfo do not name"
fi

if [ -f /usr/share/common-licenses/GPL-3 ]; then
    cmp -s -- /usr/share/common-licenses/GPL-3 "$source/COPYING" ||
        fail "COPYING is not the text of the GNU GPL version 3 (/usr/share/common-licenses/GPL-3)"
else
    fail "/usr/share/common-licenses/GPL-3 not found (Debian's base-files): COPYING cannot be compared"
fi

finish "release check test"
