#!/bin/sh
# A release made the README's way, in a copy of the sources: a new changelog entry, then VERSION. The metainfo's release and the manual pages' footers take the entry's version and date; a VERSION whose entry is not written is refused by scripts/package.sh before anything is built.
# Usage: release_bump_test.sh CMAKE SOURCE_DIR
set -eu

cmake=$1 source=$2
. "$(dirname -- "$0")/../support/checks.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/talvenorix-bump.XXXXXX")
trap 'rm -rf -- "$tmp"' EXIT

copy=$tmp/source
copy_sources "$source" "$copy"

# The entry of 9.1 first, with a date of its own, then VERSION.
{
    printf 'talvenorix (9.1) unstable; urgency=medium\n\n  * A test release.\n\n'
    printf ' -- The Talvenorix developers <talvenorix@talvenorix.org>  Sat, 03 Jul 2027 09:30:00 +0000\n\n'
    cat -- "$source/dist/changelog"
} >"$copy/dist/changelog"
echo 9.1 >"$copy/VERSION"
if ! "$cmake" -S "$copy" -B "$tmp/build" -DBUILD_TESTING=OFF >"$tmp/configure.log" 2>&1; then
    cat -- "$tmp/configure.log" >&2
    die "the copy with the new entry does not configure"
fi
check "the metainfo's release is the entry's version and date" \
    grep -qF '<release version="9.1" date="2027-07-03"/>' "$tmp/build/dist/org.talvenorix.Talvenorix.metainfo.xml"
for page in "$tmp"/build/dist/man/*.6; do
    check "${page##*/}'s footer is the entry's version and date" \
        grep -q '^\.TH [^ ]* 6 2027-07-03 "Talvenorix 9.1" ' "$page"
done
check "both manual pages are made" test "$(ls "$tmp"/build/dist/man/*.6 | wc -l)" -eq 2

# VERSION bumped again without its entry.
echo 9.2 >"$copy/VERSION"
status=0
bash "$copy/scripts/package.sh" "$tmp/package" </dev/null >"$tmp/package.out" 2>&1 || status=$?
check "package.sh refuses a VERSION without its changelog entry (exit 1, was $status)" test "$status" -eq 1
check "package.sh says which entry to write" grep -q "^scripts/package.sh: VERSION is 9.2, but the latest entry of dist/changelog is 9.1" "$tmp/package.out"
check "package.sh builds nothing then" absent "$tmp/package"

finish "release bump test"
