#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero if anything failed.
# The normal build (warnings as errors) with all tests, a sanitizer build with
# the tests that need no window, and a short fuzzing run. Safe to run again.
# TALVENORIX_XVFB_FIRST: the first X display number to try (default 90).
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

jobs="$(nproc)"
failed=()

step() { echo; echo "==> $*"; }
record() {  # record NAME STATUS
  if [[ "$2" != 0 ]]; then
    failed+=("$1")
    echo "FAILED: $1" >&2
  fi
}

step "Packages"
bash scripts/deps.sh || exit 1

step "Build (build/)"
cmake -S . -B build -DTALVENORIX_WERROR=ON || exit 1
cmake --build build -j"$jobs" || exit 1

# The window tests need an X display: start a private Xvfb when there is none.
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

if [[ -z "${DISPLAY:-}" ]]; then
  step "Xvfb"
  start_xvfb || exit 1
fi

step "Tests (build/)"
ctest --test-dir build --output-on-failure -j"$jobs"
record "tests" $?

step "Sanitizer build (build-asan/)"
if cmake -S . -B build-asan -DTALVENORIX_SANITIZE=ON -DTALVENORIX_WERROR=ON \
     -DTALVENORIX_BENCHMARKS=OFF && cmake --build build-asan -j"$jobs"; then
  step "Tests without a window (build-asan/)"
  ctest --test-dir build-asan -LE window --output-on-failure -j"$jobs"
  record "sanitizer tests" $?
else
  record "sanitizer build" 1
fi

if [[ -f scripts/fuzz.sh ]]; then
  step "Fuzzing"
  bash scripts/fuzz.sh
  record "fuzzing" $?
fi

echo
if ((${#failed[@]} > 0)); then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
echo "All tests passed."
