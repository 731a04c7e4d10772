#!/bin/sh
# Run by ctest after the tests (CTestCustom.cmake): ctest lists a skipped
# test without its reason, so the reason each one printed is shown here,
# read from ctest's log of this run (written to LAST_TEST_LOG.tmp until
# ctest ends, where ctest writes it so).
# Usage: skip_reasons.sh LAST_TEST_LOG
log=$1.tmp
[ -r "$log" ] || log=$1
[ -r "$log" ] || exit 0
reasons=$(awk '
    /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name); out = 0; next }
    /^Output:$/ { out = 1; gtest = 0; next }
    /^<end of output>$/ { out = 0; next }
    !out { next }
    # The shell tests: "SKIP: why"; Google Test: "file:line: Skipped" and the
    # message on the next line.
    /^SKIP: / { reason[name] = substr($0, 7); next }
    /: Skipped$/ { gtest = 1; next }
    gtest { if (!(name in reason)) reason[name] = $0; gtest = 0; next }
    END { for (n in reason) print "  " n ": " reason[n] }
' "$log" | LC_ALL=C sort)
[ -z "$reasons" ] || printf 'Skipped, and why:\n%s\n' "$reasons"
exit 0
