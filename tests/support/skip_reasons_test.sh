#!/bin/sh
# skip_reasons.sh on a log as ctest writes it: the reason of a shell test's
# skip (exit 77) and of a Google Test skip, nothing for a test that passed or
# failed, and the log of the run under way (LOG.tmp) read before the last one.
# Usage: skip_reasons_test.sh SKIP_REASONS
set -eu

script=$1
. "$(dirname -- "$0")/checks.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/talvenorix-skips.XXXXXX")
trap 'rm -rf -- "$tmp"' EXIT

# block N NAME OUTPUT...: one test's entry in ctest's log.
block() {
    printf '%s/4 Testing: %s\n%s/4 Test: %s\nCommand: "/bin/true"\nOutput:\n%s\n' "$1" "$2" "$1" "$2" \
        ----------------------------------------------------------
    shift 2
    printf '%s\n' "$@"
    printf '<end of output>\nTest time =   0.01 sec\n%s\nTest Passed.\n\n' \
        ----------------------------------------------------------
}
{
    echo "Start testing: Jan 04 16:43 UTC"
    block 1 install "SKIP: needs root to make throw-away accounts, the install was not tried"
    block 2 WindowTest.Keys "[ RUN      ] WindowTest.Keys" "/src/window_test.cpp:40: Skipped" \
        "DISPLAY is not set (set TALVENORIX_REQUIRE_X=1 to fail instead)" "" "[  SKIPPED ] WindowTest.Keys (0 ms)"
    block 3 deps_script "deps test passed"
    block 4 Board.Draws "[ RUN      ] Board.Draws" "/src/draw_test.cpp:9: Failure" "[  FAILED  ] Board.Draws (1 ms)"
} >"$tmp/LastTest.log.tmp"
block 1 stale "SKIP: from an earlier run" >"$tmp/LastTest.log"

sh "$script" "$tmp/LastTest.log" >"$tmp/out"
cat >"$tmp/expected" <<'TEXT'
Skipped, and why:
  WindowTest.Keys: DISPLAY is not set (set TALVENORIX_REQUIRE_X=1 to fail instead)
  install: needs root to make throw-away accounts, the install was not tried
TEXT
same "$tmp/expected" "$tmp/out" || fail "the reasons differ: $(cat "$tmp/out")"

# Once ctest has ended only LOG is there; with no skip nothing is printed.
rm -- "$tmp/LastTest.log.tmp"
block 1 deps_script "deps test passed" >"$tmp/LastTest.log"
sh "$script" "$tmp/LastTest.log" >"$tmp/out"
check "a run without skips prints nothing" test ! -s "$tmp/out"

finish "skip reasons test"
