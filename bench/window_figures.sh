#!/usr/bin/env bash
# Measures the window figures on a private Xvfb with a 1920x1080 screen: CPU
# of a window waiting in a polling loop, of a loop that never waits, and while
# the pointer sweeps; the time from a key to its pixels on the screen; the
# resident memory of the full-screen window.
#   bench/window_figures.sh [build directory, default build] [seconds, default 10]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
seconds="${2:-10}"

cmake --build "$build" --target window_figures >/dev/null

# window_figures starts its own private Xvfb.
"$build/bench/window_figures" "$seconds"
