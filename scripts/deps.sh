#!/usr/bin/env bash
# Installs the Debian packages that playing or testing needs, when missing.
#   scripts/deps.sh play      what building and playing the game needs
#   scripts/deps.sh package   that and what building the Debian package adds
#   scripts/deps.sh test      all that and what the tests and benchmarks add (the default)
#   scripts/deps.sh bench     all that and the peers scripts/bench.sh measures the game beside
#   scripts/deps.sh SET --list   only prints the packages of that set, one a line
# Root is asked for only to install: through sudo where it exists and lets
# this user, otherwise the line to run as root is printed and nothing is built.
set -euo pipefail

# Playing: the compiler, CMake, and what the game and its puzzle tool link
# (the game embeds the DejaVu fonts at build time). The native X window: xcb
# with its MIT-SHM, RandR and XKB parts, xkbcommon-x11, xcb-cursor and
# xcb-icccm. The native Wayland window: libwayland (with wayland-scanner),
# the protocols' descriptions and xkbcommon.
play_packages=(
  build-essential cmake pkg-config
  libfreetype-dev libpng-dev fonts-dejavu-core
  libxcb1-dev libxcb-shm0-dev libxcb-randr0-dev libxcb-xkb-dev libxkbcommon-x11-dev libxcb-cursor-dev
  libxcb-icccm4-dev
  libqqwing-dev
  libwayland-dev libwayland-bin wayland-protocols
  libxkbcommon-dev
)
# The package adds its PNG icons (rendered from the SVG), its dependencies
# read from the shared libraries (dpkg-shlibdeps), and file, which CPack's
# Debian generator runs on every file (Priority standard: a minimal system
# or a container has none).
package_packages=(librsvg2-bin dpkg-dev file)
# Testing adds the test and benchmark libraries, Xlib with XTest and the
# screen saver's and Damage extensions for the window tests' own tools, the
# X servers and tools the window tests drive (Xorg's dummy driver gives them
# two monitors, xrandr sizes them, openbox moves the window between them;
# dbus-launch, which a game without a session bus must not start), the
# sanitizer and fuzzing compiler, the package's inspectors, useradd/userdel
# for the throw-away accounts of the shared-folder and install tests, and
# python3 for the stand-in terminal of the menu entry test; locales builds
# the 8-bit locale of the name-entry test. The Wayland window tests run a
# headless sway and take its screen with grim.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev passwd
  libx11-dev libxtst-dev libxss-dev libxdamage-dev xvfb xdotool x11-utils python3 dbus-x11
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils openbox
  clang libclang-rt-14-dev
  lintian appstream desktop-file-utils libxml2-utils man-db
  locales
  sway
  grim
)

# The benchmark alone (never the tests) adds Debian's Sudoku games, run
# beside the game (GNOME Sudoku, Solo of sgt-puzzles, flsudoku of
# fltk1.3-games) and the session bus they join as on a desktop. (Its judge
# of a finished picture reads the screen with X's Damage library, which the
# tests' frame log needs too.)
bench_packages=(gnome-sudoku sgt-puzzles fltk1.3-games dbus-daemon)

case "${1:-test}" in
  play) packages=("${play_packages[@]}") ;;
  package) packages=("${play_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  bench) packages=("${play_packages[@]}" "${package_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
  *) echo "usage: scripts/deps.sh [play|package|test|bench] [--list]" >&2; exit 2 ;;
esac
if [[ "${2:-}" == --list ]]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

# One query for all: a package dpkg has never heard of is simply not listed.
declare -A installed=()
while read -r package state; do
  [[ "$state" == "install ok installed" ]] && installed[$package]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
  [[ -n "${installed[$package]:-}" ]] || missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0

# The line names DEBIAN_FRONTEND itself, so that the one printed for root
# installs without the dialogs some packages open (keyboard-configuration).
install_line="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if ((EUID == 0)); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
  exit 0
fi

echo "These Debian packages are missing: ${missing[*]}" >&2
# With a terminal to ask a password on, sudo decides who may install: the
# sudo group, a line of the user's own in sudoers, or no one. Without one,
# sudo is used only where it needs no password. Nothing is said to be
# installing until sudo has let it.
if command -v sudo >/dev/null 2>&1 && { [[ -t 0 ]] || sudo -n true 2>/dev/null; }; then
  echo "Asking sudo to install them." >&2
  if sudo sh -c "$install_line"; then
    echo "Installed with sudo: ${missing[*]}" >&2
    exit 0
  fi
  echo "sudo did not install them." >&2
fi
echo "Install them as root, then run this again:" >&2
echo "  su -c '$install_line'" >&2
exit 1
