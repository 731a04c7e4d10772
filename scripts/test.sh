#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero if anything failed.
# The normal build (warnings as errors) with all tests, the Debian package and
# its inspection, a sanitizer build with the tests that need no window, and a
# short fuzzing run. Safe to run again. Every test runs on private X servers,
# and one that cannot have its X server fails rather than skipping; the end
# of the run lists whatever did not run.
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

# Every setting is given, never inherited from an earlier configuring of
# build/ (an older play command's Release build, say).
step "Build (build/)"
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVENORIX_WERROR=ON \
         -DTALVENORIX_SANITIZE=OFF -DBUILD_TESTING=ON && cmake --build build -j"$jobs"; }; then
  echo "FAILED: the build in build/ (its errors are above); no test was run." >&2
  echo "Failed: build" >&2
  exit 1
fi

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

source tests/support/xvfb.sh
start_xvfb() {
  local number_file status=0
  number_file="$(mktemp)"
  xvfb_start 1920x1080 "$number_file" /dev/null || status=$?
  rm -f "$number_file"
  if ((status != 0)); then
    stop_xvfb
    echo "Could not start Xvfb" >&2
    return 1
  fi
  echo "Xvfb on $DISPLAY"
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
if cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVENORIX_SANITIZE=ON \
     -DTALVENORIX_WERROR=ON -DBUILD_TESTING=ON -DTALVENORIX_BENCHMARKS=OFF && cmake --build build-asan -j"$jobs"; then
  step "Tests without a window (build-asan/)"
  run_ctest "sanitizer tests" build-asan/ctest.log --test-dir build-asan -LE window --output-on-failure -j"$jobs"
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
