#!/bin/sh
# The puzzle tool's command line: --help, --version, wrong command lines,
# and generate keeping a library it finds unless --force is given.
# Usage: command_line_test.sh TOOL SHIPPED_LIBRARY_DIR VERSION
set -eu

tool=$1 shipped=$2 version=$3
. "$(dirname -- "$0")/../tests/support/checks.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/talvenorix-tool.XXXXXX")
trap 'rm -rf -- "$tmp"' EXIT
# run ARGS...: the tool's exit code in $status, its output in $tmp/out and $tmp/err
run() {
    status=0
    "$tool" "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
}

# Exit code, and where the usage goes, for each command line.
while read -r expected stream args; do
    # shellcheck disable=SC2086 # the table's arguments are split on purpose
    run $args
    [ "$status" -eq "$expected" ] || fail "'$args' exits $status, not $expected"
    grep -q '^usage: talvenorix-puzzles generate DIR' "$tmp/$stream" ||
        fail "'$args' prints no usage on std$stream"
done <<'TABLE'
0 out --help
0 out -h
2 err
2 err check
2 err generate
2 err frobnicate DIR
2 err generate DIR --seed
2 err generate DIR --seed seven
2 err generate DIR --seed 7x
2 err generate DIR --seed -1
2 err generate DIR --bogus
2 err check DIR extra
2 err --version extra
TABLE
run --help
[ ! -s "$tmp/err" ] || fail "--help writes to stderr"
run --version
[ "$status" -eq 0 ] && [ "$(cat "$tmp/out")" = "talvenorix-puzzles $version" ] && [ ! -s "$tmp/err" ] ||
    fail "--version exits $status and prints '$(cat "$tmp/out" "$tmp/err")', not 'talvenorix-puzzles $version'"

# A folder with the player's own usor.in and a dangling link in place of
# greuv.in: nothing is written, both are named.
dir="$tmp/player library"
mkdir -- "$dir"
printf 'my own puzzles\n' >"$dir/usor.in"
cp -- "$dir/usor.in" "$tmp/usor.in.before"
ln -s -- "$tmp/nowhere" "$dir/greuv.in"
run generate "$dir" --seed 7
[ "$status" -eq 1 ] || fail "generate over a library exits $status, not 1"
grep -q 'usor.in' "$tmp/err" && grep -q 'greuv.in' "$tmp/err" && grep -q -- '--force' "$tmp/err" ||
    fail "generate over a library does not name its files and --force: $(cat "$tmp/err")"
same "$tmp/usor.in.before" "$dir/usor.in" || fail "generate replaced the player's usor.in"
[ -L "$dir/greuv.in" ] && [ ! -e "$tmp/nowhere" ] || fail "generate followed or replaced the link greuv.in"
[ "$(file_list "$dir")" = "greuv.in usor.in " ] ||
    fail "generate wrote files beside a library it refused: $(file_list "$dir")"

# --force, before the other options, replaces them with the default library.
rm -- "$dir/greuv.in"
run generate "$dir" --force
[ "$status" -eq 0 ] || fail "generate --force exits $status: $(cat "$tmp/err")"
for file in $library_files; do
    same "$shipped/$file" "$dir/$file" || fail "generate --force left $file unlike the default library"
done

finish "command line test"
