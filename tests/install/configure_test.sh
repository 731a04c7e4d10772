#!/bin/sh
# Configuring without GoogleTest (hidden from CMake): a plain configure leaves the tests out and says so in one line; one that asks for the tests, as the test script and CI do, fails.
# Usage: configure_test.sh CMAKE SOURCE_DIR
set -eu

cmake=$1 source=$2
. "$(dirname -- "$0")/../support/checks.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/talvenorix-configure.XXXXXX")
trap 'rm -rf -- "$tmp"' EXIT
no_gtest=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON

if "$cmake" -S "$source" -B "$tmp/plain" "$no_gtest" >"$tmp/plain.out" 2>"$tmp/plain.err"; then
    check "a plain configure says in one line that the tests are left out" \
        test "$(grep -ci 'tests left out' "$tmp/plain.err")" -eq 1
    check "the line names the missing package" grep -q 'libgtest-dev' "$tmp/plain.err"
    check "a plain configure prints nothing else on stderr" test "$(wc -l <"$tmp/plain.err")" -eq 1
    check "a plain configure turns the tests off" grep -qx 'BUILD_TESTING:BOOL=OFF' "$tmp/plain/CMakeCache.txt"
    check "a plain configure registers no test" absent "$tmp/plain/tests"
else
    cat -- "$tmp/plain.err" >&2
    fail "a plain configure without GoogleTest fails"
fi

if "$cmake" -S "$source" -B "$tmp/asked" "$no_gtest" -DBUILD_TESTING=ON >"$tmp/asked.out" 2>&1; then
    fail "a configure that asks for the tests passes without GoogleTest"
else
    check "a configure that asks for the tests names GoogleTest" grep -q GTest "$tmp/asked.out"
fi

finish "configure test"
