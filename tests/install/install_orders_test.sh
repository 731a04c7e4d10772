#!/bin/sh
# A player's release build installed first as root, then by the player into ~/.local, from the same build folder; then both installs removed the README's way. The player is a throw-away account made for the test, so it needs root.
# Usage: install_orders_test.sh CMAKE SOURCE_DIR BINDIR DATADIR
set -eu

cmake=$1 source=$2 bindir=$3 datadir=$4
. "$(dirname -- "$0")/lib.sh"

need_accounts "the install as root and then as a user was not tried"

scratch_folder orders
player=tvx-player-$$
home=$tmp/home
scratch_account "$player" "$home"
mkdir -- "$home"
chown "$player" "$home"
as_player() { runuser -u "$player" -- env -i HOME="$home" PATH="$PATH" LC_ALL=C.UTF-8 "$@"; }

# The sources, where the player can read them (the checkout may sit in a
# folder only its owner enters), without any build folder of the checkout.
copy_sources "$source" "$tmp/source"
chmod -R a+rX "$tmp/source"

# The player's own release build, as the README has it, made quickly: the
# settings that matter to installing are the same.
root_prefix=$tmp/usr/local
build=$home/build-release
as_player "$cmake" -S "$tmp/source" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DCMAKE_C_FLAGS_DEBUG=-O0 -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX="$root_prefix" >"$tmp/configure.log" 2>&1 ||
    { cat -- "$tmp/configure.log" >&2; die "the player cannot configure the build"; }
as_player "$cmake" --build "$build" -j4 >"$tmp/build.log" 2>&1 ||
    { cat -- "$tmp/build.log" >&2; die "the player cannot build"; }

# The player's data folder holds their own puzzles.
data=$home/.local/share/talvenorix
as_player mkdir -p "$data"
as_player sh -c 'printf "my own puzzles\n" >"$1/usor.in"' sh "$data"
cp -- "$data/usor.in" "$tmp/player usor.in"

# sudo cmake --install build-release
"$cmake" --install "$build" >"$tmp/root-install.log" 2>&1 ||
    { cat -- "$tmp/root-install.log" >&2; die "the install as root failed"; }
check "the install as root writes nothing into the build tree but its list of files" \
    test "$(find "$build" -user root ! -path "$build/install_manifest.txt" | head -n 5)" = ""

# cmake --install build-release --prefix ~/.local
if ! as_player "$cmake" --install "$build" --prefix "$home/.local" >"$tmp/user-install.log" 2>&1; then
    cat -- "$tmp/user-install.log" >&2
    die "the install as the player after the one as root failed"
fi
check "after both installs nothing in the build tree belongs to root" \
    test "$(find "$build" -user root | head -n 5)" = ""
check "the player's usor.in is kept" same "$tmp/player usor.in" "$data/usor.in"
check "each install's menu entry starts its own launcher" sh -c '
    grep -qxF "Exec=$1/$3/talvenorix --from-menu" "$1/$4/applications/talvenorix.desktop" &&
    grep -qxF "Exec=$2/$3/talvenorix --from-menu" "$2/$4/applications/talvenorix.desktop"' \
    sh "$root_prefix" "$home/.local" "$bindir" "$datadir"
check "the player's install is the player's" test "$(find "$home/.local" ! -user "$player" | head -n 5)" = ""

# Removing a source install: install once more with the same prefix (which
# lists its files anew in install_manifest.txt), then remove what it lists.
as_player sh -c '"$1" --install "$2" --prefix "$3" >/dev/null && xargs -d "\n" rm -f -- <"$2/install_manifest.txt"' \
    sh "$cmake" "$build" "$home/.local" || die "the player's install cannot be removed"
check "removing the player's install leaves only the player's folder" \
    test "$(find "$home/.local" ! -type d ! -path "$data/*")" = ""
check "removing the player's install keeps the player's usor.in" same "$tmp/player usor.in" "$data/usor.in"
check "removing the player's install leaves the one as root" test -x "$root_prefix/$bindir/talvenorix"
{ "$cmake" --install "$build" >/dev/null && xargs -d '\n' rm -f -- <"$build/install_manifest.txt"; } ||
    die "the install as root cannot be removed"
check "removing the install as root leaves no file" test "$(find "$root_prefix" ! -type d)" = ""

finish "install orders test"
