#!/usr/bin/env bash
# Builds the game, its never-waiting baseline and the benchmarks in build/,
# measures both executables on a private Xvfb started by the driver,
# perf_figures, and prints one table of their figures beside the targets;
# then the game's native Wayland window on a private headless sway beside its
# X window, wayland_figures (at 3840x2160 on an output of scale 2); then the
# game beside Debian's Sudoku games, locally on X at 1920x1080 and 3840x2160,
# over TCP without MIT-SHM and on sway, peer_figures; last the installed size
# of the package with its dependencies on a minimal Debian, installed_size.sh.
#   scripts/bench.sh [--build DIR] [--seconds N] [--screen WxH] [--before EXE] [--deb FILE ...]
#   (N: each CPU figure, default 10; WxH: 1920x1080, the default, or 3840x2160;
#   EXE: an older build of the game, put beside the peers too; FILE: packages
#   to size, by default the one scripts/package.sh makes in build-package/)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/as_user.sh"
args=("$@")
build="$root/build"
seconds=10
screen=1920x1080
before=()
debs=()
while (($#)); do
  case "$1" in
    --build) build="$(realpath -m "$2")"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --screen) screen="$2"; shift 2 ;;
    --before) before=(--before "$(realpath "$2")"); shift 2 ;;
    --deb) debs+=("$(realpath "$2")"); shift 2 ;;
    *) echo "usage: scripts/bench.sh [--build DIR] [--seconds N] [--screen WxH] [--before EXE] [--deb FILE ...]" >&2
       exit 2 ;;
  esac
done

# Xvfb, XTest (the driver's input) and Google Benchmark come with the rest;
# the peers with the benchmark's own set.
bash "$root/scripts/deps.sh" bench
# Under sudo the rest runs as the caller, so build/ stays theirs for test.sh.
continue_as_user "$root/scripts/bench.sh" "${args[@]}"
require_own "$build"

# The test run's build settings: the two share build/.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"$(nproc)" \
  --target talvenorix talvenorix-busy-baseline perf_figures board_bench wayland_figures talvenorix_wl_input \
  peer_figures >/dev/null

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "build: $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")"
"$build/bench/perf_figures" \
  --game "$build/talvenorix" \
  --baseline "$build/bench/talvenorix-busy-baseline" \
  --board-bench "$build/bench/board_bench" \
  --data "$root/data" \
  --seconds "$seconds" \
  --screen "$screen"
scale=1
[[ "$screen" == 3840x2160 ]] && scale=2
"$build/bench/wayland_figures" \
  --game "$build/talvenorix" \
  --data "$root/data" \
  --input "$build/tests/support/talvenorix_wl_input" \
  --seconds "$seconds" \
  --screen "$screen" \
  --scale "$scale"
"$build/bench/peer_figures" \
  --game "$build/talvenorix" \
  "${before[@]}" \
  --data "$root/data"
if ((${#debs[@]} == 0)); then
  bash "$root/scripts/package.sh" >/dev/null
  debs=("$root"/build-package/talvenorix_*.deb)
fi
echo
bash "$root/scripts/installed_size.sh" "${debs[@]}"
