#!/usr/bin/env bash
# Builds the libFuzzer targets of the save reader and the library loader with
# clang (in build-fuzz/) and runs each for a while, seeded with the shipped
# library and the golden save files. Exits non-zero when a target fails.
#
#   scripts/fuzz.sh [SECONDS]   (default 20, or TALVENORIX_FUZZ_SECONDS)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-${TALVENORIX_FUZZ_SECONDS:-20}}"
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S tests/puzzles/fuzz -B "$build" -DTALVENORIX_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

# Seeds: the library as one input (its six files joined by 0xFF bytes), and
# the two forms of the save file.
mkdir -p "$build/seeds/library" "$build/seeds/save" "$build/artifacts"
. "$root/tests/support/checks.sh"  # for $library_files, in the loader's order
joined=""
for file in $library_files; do
  [ -z "$joined" ] || printf '\xff'
  cat "data/$file"
  joined=yes
done > "$build/seeds/library/shipped"
cp tests/puzzles/golden/board_form.in tests/puzzles/golden/short_form.in "$build/seeds/save/"

status=0
for target in save_reader_fuzz library_fuzz; do
  case "$target" in
    save_reader_fuzz) seeds="$build/seeds/save" ;;
    library_fuzz) seeds="$build/seeds/library" ;;
  esac
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "==> $target for ${seconds}s"
  if ! "$build/$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
       -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
       "$corpus" "$seeds" 2>"$build/$target.log"; then
    status=1
    echo "FAILED: $target (see $build/$target.log and $build/artifacts/)" >&2
    tail -40 "$build/$target.log" >&2
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+.*DONE)' "$build/$target.log" || true
done
exit "$status"
