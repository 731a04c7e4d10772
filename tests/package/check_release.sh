#!/bin/sh
# Checks the licence and the version that an installed tree of the game states: the machine-readable copyright (our files GPL-3+, the embedded fonts under their own licence), the metainfo's project_license, and one version and date in the changelog, the metainfo and the manual pages.
# Usage: check_release.sh TREE VERSION   (TREE holds usr/share/... as the package does)
set -eu

tree=$1 version=$2
. "$(dirname -- "$0")/../support/checks.sh"
share=$tree/usr/share
copyright=$share/doc/talvenorix/copyright
metainfo=$share/metainfo/org.talvenorix.Talvenorix.metainfo.xml

# paragraph FIELD VALUE: the copyright paragraph that opens with FIELD: VALUE
# (paragraphs are separated by blank lines).
paragraph() {
    awk -v field="$1: $2" 'BEGIN { RS = "" } { split($0, lines, "\n"); if (lines[1] == field) { print; exit } }' "$copyright"
}
first_field() { # first_field NAME: the value of the field NAME in the paragraph on stdin
    sed -n "s/^$1: //p" | head -n 1
}

# --- Licence -----------------------------------------------------------------------
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's machine-readable form (its Format line)"
[ "$(paragraph Files '*' | first_field License)" = GPL-3+ ] ||
    fail "the copyright's Files: * paragraph does not name License: GPL-3+"
gpl=$(paragraph License GPL-3+)
printf '%s\n' "$gpl" | grep -q 'either version 3 of the License, or (at your option)' ||
    fail "the copyright has no GPL-3+ licence paragraph granting version 3 or later"
printf '%s\n' "$gpl" | grep -qF '/usr/share/common-licenses/GPL-3' ||
    fail "the copyright's GPL-3+ paragraph does not point to /usr/share/common-licenses/GPL-3"
fonts=$(paragraph Files src/graphics/fonts.S)
[ "$(printf '%s\n' "$fonts" | first_field License)" = bitstream-vera ] &&
    printf '%s\n' "$fonts" | grep -q 'Bitstream Vera is a trademark' ||
    fail "the copyright does not keep the embedded fonts under their own licence (bitstream-vera)"
! grep -q 'LicenseRef-' "$copyright" "$metainfo" ||
    fail "the copyright or the metainfo still names a LicenseRef- licence"
grep -qx ' *<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the metainfo's project_license is not GPL-3.0-or-later"

# --- One version ---------------------------------------------------------------------
changelog=$(gzip -dc "$share/doc/talvenorix/changelog.gz" | head -n 1)
case $changelog in
    "talvenorix ($version) "*) ;;
    *) fail "the changelog's latest entry is not version $version: $changelog" ;;
esac
grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$metainfo" ||
    fail "the metainfo's release is not version $version: $(grep '<release ' "$metainfo" || true)"
# ... and one date, the changelog entry's, in the metainfo and the manual pages.
signature=$(gzip -dc "$share/doc/talvenorix/changelog.gz" | sed -n 's/^ -- .*  \([A-Z][a-z][a-z], .*\)$/\1/p' | head -n 1)
date=$(date -u -d "$signature" +%F 2>/dev/null) || date=
[ -n "$date" ] || fail "the changelog's latest entry has no date line"
grep -q "<release version=\"[^\"]*\" date=\"$date\"/>" "$metainfo" ||
    fail "the metainfo's release is not dated $date, the changelog's: $(grep '<release ' "$metainfo" || true)"
for page in talvenorix talvenorix-puzzles; do
    gzip -dc "$share/man/man6/$page.6.gz" | grep -q "^\.TH .* \"Talvenorix $version\" " ||
        fail "$page(6) does not name version $version"
    gzip -dc "$share/man/man6/$page.6.gz" | grep -q "^\.TH [^ ]* 6 $date " ||
        fail "$page(6) is not dated $date, the changelog's"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures licence or version check(s) failed" >&2
    exit 1
fi
