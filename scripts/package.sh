#!/usr/bin/env bash
# Builds the Debian package talvenorix_<version>_amd64.deb in build-package/:
# a release build without tests, laid out as Debian keeps games (/usr/games).
#   scripts/package.sh [BUILD_DIR]   prints the path of the package made
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# A release is its changelog entry first: the package's changelog, metainfo
# and manual pages take their version and date from the latest entry, which
# must be VERSION's.
version="$(head -n 1 "$root/VERSION")"
entry="$(sed -n '1s/^talvenorix (\([^)]*\)).*/\1/p' "$root/dist/changelog")"
if [[ "$entry" != "$version" ]]; then
  echo "scripts/package.sh: VERSION is $version, but the latest entry of dist/changelog is ${entry:-none};" \
    "write the entry of $version at the top of dist/changelog first (README: Making a release)" >&2
  exit 1
fi
source "$root/scripts/as_user.sh"
bash "$root/scripts/deps.sh" package >&2 || exit 1
continue_as_user "$root/scripts/package.sh" "$@"
build="$(realpath -m "${1:-$root/build-package}")"
require_own "$build"
mkdir -p "$build"
log="$build/package.log"

# Quiet: the output is shown only when a step fails.
quiet() {
  if ! "$@" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "scripts/package.sh: failed: $*" >&2
    exit 1
  fi
}
: >"$log"
# Debian's own compiler and linker flags, hardening included.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
quiet cmake -S "$root" -B "$build" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
quiet cmake --build "$build" -j"$(nproc)"
rm -f "$build"/talvenorix_*.deb
quiet cpack --config "$build/CPackConfig.cmake" -B "$build"
ls "$build"/talvenorix_*.deb
