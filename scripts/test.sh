#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero if anything failed.
# The normal build (warnings as errors) with all tests, the Debian package and
# its inspection, a sanitizer build with the tests that need no window, and a
# short fuzzing run. Safe to run again. Every test runs on private X servers,
# and one that cannot have its X server fails rather than skipping; the end
# of the run lists whatever did not run.
# TALVENORIX_XVFB_FIRST: the first X display number to try (default 90).
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/as_user.sh

jobs="$(nproc)"
failed=()
not_run=()

step() { echo; echo "==> $*"; }
record() {  # record NAME STATUS
  if [[ "$2" != 0 ]]; then
    failed+=("$1")
    echo "FAILED: $1" >&2
  fi
}
# run_ctest NAME LOG ARGS...: ctest, its output kept in LOG; the tests it
# reports as not run are added to the closing list.
run_ctest() {
  local name="$1" log="$2" status line
  shift 2
  ctest "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  record "$name" "$status"
  while IFS= read -r line; do
    not_run+=("$name: $line")
  done < <(awk '/^The following tests did not run:/ { on = 1; next }
                on && /^[ \t]+[0-9]+ - / { sub(/^[ \t]+/, ""); print; next }
                { on = 0 }' "$log")
}

step "Packages"
bash scripts/deps.sh test || exit 1
continue_as_user "$root/scripts/test.sh" "$@"
require_own build build-asan build-fuzz build-package

# The window and install tests fail, not skip, without their X server.
export TALVENORIX_REQUIRE_X=1

step "Build (build/)"
cmake -S . -B build -DTALVENORIX_WERROR=ON -DBUILD_TESTING=ON || exit 1
cmake --build build -j"$jobs" || exit 1

# The window tests share one X display: always a private Xvfb, never the
# caller's own screen.
xvfb_pid=""
stop_xvfb() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  fi
}
trap stop_xvfb EXIT
trap 'stop_xvfb; exit 130' INT TERM

start_xvfb() {
  local first="${TALVENORIX_XVFB_FIRST:-90}" n tries
  for ((n = first; n < first + 100; n++)); do
    [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for ((tries = 0; tries < 100; tries++)); do
      if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        break  # taken meanwhile: try the next number
      fi
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        export DISPLAY=":$n"
        unset XAUTHORITY
        echo "Xvfb on $DISPLAY"
        return 0
      fi
      sleep 0.1
    done
    stop_xvfb
  done
  echo "Could not start Xvfb" >&2
  return 1
}

step "Xvfb"
start_xvfb || exit 1

step "Tests (build/)"
run_ctest "tests" build/ctest.log --test-dir build --output-on-failure -j"$jobs"

step "Debian package (build-package/)"
if deb="$(bash scripts/package.sh build-package)"; then
  sh tests/package/check_package.sh "$deb"
  record "package checks" $?
else
  record "package build" 1
fi

step "Sanitizer build (build-asan/)"
if cmake -S . -B build-asan -DTALVENORIX_SANITIZE=ON -DTALVENORIX_WERROR=ON \
     -DBUILD_TESTING=ON -DTALVENORIX_BENCHMARKS=OFF && cmake --build build-asan -j"$jobs"; then
  step "Tests without a window (build-asan/)"
  run_ctest "sanitizer tests" build-asan/ctest.log --test-dir build-asan -LE window --output-on-failure -j"$jobs"
  not_run+=("sanitizer tests: the window tests (label window), which run in build/ above")
else
  record "sanitizer build" 1
fi

step "Fuzzing"
bash scripts/fuzz.sh
record "fuzzing" $?

echo
if ((${#not_run[@]} > 0)); then
  echo "Did not run:"
  printf '  %s\n' "${not_run[@]}"
fi
if ((${#failed[@]} > 0)); then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
echo "All tests passed."
