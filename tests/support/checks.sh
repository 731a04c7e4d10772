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
# wait_for SECONDS COMMAND...: runs the command every 0.05 s until it
# succeeds, SECONDS at the most; fails when it never did.
wait_for() {
    wait_for_steps=$(($1 * 20))
    shift
    until "$@"; do
        wait_for_steps=$((wait_for_steps - 1))
        [ "$wait_for_steps" -gt 0 ] || return 1
        sleep 0.05
    done
}
# gone PID: the process has ended.
gone() { ! kill -0 "$1" 2>/dev/null; }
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
# copy_sources SOURCE COPY: a copy of the source tree, without its build and
# play folders or its git data.
copy_sources() {
    mkdir -- "$2"
    for copy_entry in "$1"/* "$1"/.[!.]*; do
        case ${copy_entry##*/} in build* | play | .git | "*" | ".[!.]*") continue ;; esac
        cp -R -- "$copy_entry" "$2/"
    done
}
# sorted_names NAME...: the names as file_list shows a folder that holds them.
sorted_names() { printf '%s\n' "$@" | sort | tr '\n' ' '; }
# except NAME NAME...: the names after the first, but that one.
except() {
    except_name=$1
    shift
    for except_other in "$@"; do [ "$except_other" = "$except_name" ] || printf '%s ' "$except_other"; done
}
# The six files of a puzzle library, levels then solutions, easy first, read
# from the game's list in src/puzzles/library_files.h, in the sourcing
# script's folder or at most two folders above it.
for library_list in "$(dirname -- "$0")" "$(dirname -- "$0")/.." "$(dirname -- "$0")/../.."; do
    library_list=$library_list/src/puzzles/library_files.h
    [ ! -f "$library_list" ] || break
done
library_files=$(grep -E '^inline constexpr const char\* (level|solution)_names\[3\] = \{' -- "$library_list" 2>/dev/null |
    grep -oE '[a-z]+\.in' | tr '\n' ' ')
library_files=${library_files% }
[ "$(printf '%s\n' $library_files | wc -l)" -eq 6 ] || die "no list of six library files in $library_list"
