# Sourced by the tests written in sh: checks that count failures, the closing
# line, the rule that a test which cannot run fails under the full test run
# and CI, and the names of the puzzle library's files.

failures=0
check() { # check MESSAGE COMMAND...: records a failure when the command fails
    message=$1
    shift
    "$@" || fail "$message"
}
fail() { # fail MESSAGE: records a failure
    printf 'FAIL: %s\n' "$1" >&2
    failures=$((failures + 1))
}
die() {
    printf 'FAIL: %s\n' "$1" >&2
    exit 1
}
# finish NAME: the closing line, and the exit code, of a test.
finish() {
    [ "$failures" -eq 0 ] || die "$failures check(s) failed"
    echo "$1 passed"
}
set_in() { [ -n "${1-}" ] && [ "$1" != 0 ] && [ "$1" != false ]; }
# unavailable WHY: a test that cannot run fails under the full test run
# (TALVENORIX_REQUIRE_X=1) and CI, and is skipped (77) by hand.
unavailable() {
    if set_in "${TALVENORIX_REQUIRE_X-}" || set_in "${CI-}"; then
        die "$1"
    fi
    echo "SKIP: $1 (set TALVENORIX_REQUIRE_X=1 to fail instead)"
    exit 77
}
same() { cmp -s -- "$1" "$2"; }
differs() { ! cmp -s -- "$1" "$2"; }
absent() { [ ! -e "$1" ] && [ ! -L "$1" ]; }
file_list() { (cd -- "$1" && ls -A | sort | tr '\n' ' '); }
# The six files of a puzzle library.
library_files="usor.in mediu.in greu.in usorv.in mediuv.in greuv.in"
