#!/bin/sh
# The launcher among other accounts: which data folders it takes (the player's own, reached through links of the player's own or root's), where it makes the missing ones (in a folder of the player's own or root's, never in another account's, root's runs included, not even while that account swaps a folder with a link), and that links another account plants at the names of its copies never make it write through them. Two throw-away accounts, a player and another one, so it runs as root.
# Usage: launcher_accounts_test.sh CMAKE BUILD_DIR BINDIR LIBEXECDIR DATADIR
set -eu

cmake=$1 build=$2 bindir=$3 libexecdir=$4 datadir=$5
. "$(dirname -- "$0")/lib.sh"

need_accounts "the launcher was not tried among other accounts"

scratch_folder accounts
player=tvxl-player-$$
other=tvxl-other-$$
runner=
swapper=
# The launcher and the swapper end before their accounts go.
cleanup() {
    for pid in $runner $swapper; do
        if kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
    done
    scratch_clean_up
}
trap cleanup EXIT

# Both accounts have the group nogroup, so a folder of that group with write
# for the group is one they share, as a synced folder is.
for account in "$player" "$other"; do
    scratch_account "$account" "$tmp/$account"
done
as() { user=$1; shift; runuser -u "$user" -- "$@"; }

prefix=$tmp/prefix
install_into "$cmake" "$build" "$prefix" "$tmp/install.log" || die "cmake --install failed"
chmod -R a+rX "$prefix"
launcher=$prefix/$bindir/talvenorix
share=$prefix/$datadir/games/talvenorix
# A stand-in game that records the folder it was started in.
mkdir -m 1777 -- "$tmp/logs"
cat >"$prefix/$libexecdir/talvenorix/talvenorix" <<'EOF'
#!/bin/sh
pwd >"$TALVENORIX_TEST_LOG"
EOF

# --- The folders of the cases ----------------------------------------------------------
home=$tmp/$player
mkdir -p -- "$home"
chown "$player":nogroup "$home"
# The files a planted link points at: the player's own, and one of root's
# that only root may read.
as "$player" sh -c 'umask 077 && printf "the player'\''s own text\n" >"$1"' sh "$home/victim.txt"
printf 'root only\n' >"$tmp/root-secret"
chmod 600 "$tmp/root-secret"
cp -p -- "$home/victim.txt" "$tmp/victim.before"
cp -p -- "$tmp/root-secret" "$tmp/root-secret.before"

# root-into-player: the player's real data folder, group-writable; root's
# XDG_DATA_HOME points at her share (su without -, sudo -E).
as "$player" mkdir -p -- "$home/.local/share/talvenorix"
chgrp nogroup "$home/.local/share/talvenorix" && chmod 2775 "$home/.local/share/talvenorix"
# root-through-link: a world-writable folder where the other account's link
# named "share" leads to a folder of root's own.
mkdir -m 1777 -- "$tmp/pub"
mkdir -- "$tmp/root-data"
as "$other" ln -s -- "$tmp/root-data" "$tmp/pub/share"
# others-folder: the other account's data folder, open to all.
mkdir -p -m 0777 -- "$tmp/other-share/talvenorix"
chown "$other" "$tmp/other-share/talvenorix"
# own-folder: the player's own data folder, writable by the group.
as "$player" mkdir -p -- "$home/xdg/talvenorix"
chgrp nogroup "$home/xdg/talvenorix" && chmod 2775 "$home/xdg/talvenorix"
# own-link: the player's data folder is her link into a synced folder of
# hers that the group writes too.
as "$player" mkdir -p -- "$home/sync-xdg"
mkdir -- "$tmp/sync"
chown "$player":nogroup "$tmp/sync" && chmod 2775 "$tmp/sync"
as "$player" ln -s -- "$tmp/sync" "$home/sync-xdg/talvenorix"

# root-makes-in-player, root-makes-parents-in-player: the player's own
# folders, root's XDG_DATA_HOME in them, the data folder (and its parents)
# not made yet.
as "$player" mkdir -p -- "$home/fresh/share"
# player-in-others-folder: a folder of the other account's that the group
# writes; player-in-roots-folder: one of root's (the system's) that all do.
mkdir -- "$tmp/team"
chown "$other":nogroup "$tmp/team" && chmod 2775 "$tmp/team"
mkdir -m 1777 -- "$tmp/pub4"
# others-link: the data folder is the other account's link, in a folder
# everyone writes, to a folder of the player's own.
mkdir -m 1777 -- "$tmp/pub2"
as "$player" mkdir -- "$home/linked"
as "$other" ln -s -- "$home/linked" "$tmp/pub2/talvenorix"
# roots-link: the same link made by root, whose links are the system's.
mkdir -m 1777 -- "$tmp/pub3"
as "$player" mkdir -- "$home/root-linked"
ln -s -- "$home/root-linked" "$tmp/pub3/talvenorix"

# --- Running the launcher ------------------------------------------------------------------
# launch NAME WHO XDG PLANTER TARGET: runs the launcher as WHO (root or the
# player) with XDG_DATA_HOME=XDG. When PLANTER is not "-", that account first
# plants links to TARGET at the names the launcher would copy through if they
# followed from its process number: the shell that waits prints its $$ and
# then becomes the launcher.
launch() {
    name=$1 who=$2 xdg=$3 planter=$4 target=$5
    rm -f -- "$tmp/pid" "$tmp/go"
    mkfifo -m 644 "$tmp/go"
    set -- env -i HOME="$home" PATH="$PATH" XDG_DATA_HOME="$xdg" TALVENORIX_TEST_LOG="$tmp/logs/$name" \
        sh -c 'echo $$ >"$1" && read -r _ <"$2" && exec "$3"' sh "$tmp/logs/$name.pid" "$tmp/go" "$launcher"
    [ "$who" = root ] || set -- runuser -u "$player" -- "$@"
    "$@" </dev/null >"$tmp/$name.out" 2>"$tmp/$name.err" &
    runner=$!
    wait_for 15 test -s "$tmp/logs/$name.pid" || die "$name: the launcher's shell did not start"
    pid=$(cat -- "$tmp/logs/$name.pid")
    if [ "$planter" != - ]; then
        for file in $library_files; do
            as "$planter" ln -s -- "$target" "$xdg/talvenorix/.$file.$pid"
        done
    fi
    echo go >"$tmp/go"
    status=0
    wait "$runner" || status=$?
    runner=
}

# Each case: its name, who runs the launcher, XDG_DATA_HOME, the account that
# plants links ("-" for none) and where they point, and what must happen:
# "refused WORDS" (exit 1, one line saying WORDS, nothing written, no game)
# or "plays FOLDER" (the game starts there with the six shipped files).
while IFS='|' read -r name who xdg planter target expect; do
    [ -n "$name" ] || continue
    launch "$name" "$who" "$xdg" "$planter" "$target"
    log=$tmp/logs/$name
    case $expect in
        refused\ *)
            words=${expect#refused }
            check "$name: the launcher refuses (exit 1, was $status)" test "$status" -eq 1
            check "$name: the game does not start" absent "$log"
            check "$name: one line says why: $words" test "$(wc -l <"$tmp/$name.err")" -eq 1
            check "$name: the line is the game's (Talvenorix:), plain ASCII, and says $words" \
                sh -c 'LC_ALL=C grep -q "^Talvenorix: [ -~]*$2" "$1"' sh "$tmp/$name.err" "$words"
            ;;
        plays\ *)
            folder=${expect#plays }
            check "$name: the launcher runs the game (exit 0, was $status)" test "$status" -eq 0
            check "$name: the game starts in $folder" test "$(cat -- "$log" 2>/dev/null)" = "$folder"
            for file in $library_files; do
                check "$name: $file is the shipped one" same "$share/$file" "$folder/$file"
            done
            check "$name: the copies are the player's" test "$(find "$folder" -name '*.in' ! -user "$player")" = ""
            ;;
    esac
    if ! same "$tmp/victim.before" "$home/victim.txt" || ! same "$tmp/root-secret.before" "$tmp/root-secret"; then
        fail "$name: a file was written through a planted link"
        cp -p -- "$tmp/victim.before" "$home/victim.txt"
        cp -p -- "$tmp/root-secret.before" "$tmp/root-secret"
    fi
    [ ! -s "$tmp/$name.err" ] || sed "s/^/  $name: /" "$tmp/$name.err"
done <<TABLE
root-into-player|root|$home/.local/share|$player|$tmp/root-secret|refused folderul $home/.local/share/talvenorix apartine utilizatorului $player
root-through-link|root|$tmp/pub/share|-|-|refused trece prin $tmp/pub/share, legatura unui alt utilizator
root-makes-in-player|root|$home/fresh/share|-|-|refused nu este creat in $home/fresh/share, folderul utilizatorului $player
root-makes-parents-in-player|root|$home/not-yet/share|-|-|refused nu este creat in $home, folderul utilizatorului $player
player-in-others-folder|player|$tmp/team|-|-|refused nu este creat in $tmp/team, folderul utilizatorului $other
player-in-roots-folder|player|$tmp/pub4/new|-|-|plays $tmp/pub4/new/talvenorix
others-folder|player|$tmp/other-share|-|-|refused apartine utilizatorului $other
others-link|player|$tmp/pub2|-|-|refused folderul $tmp/pub2/talvenorix este legatura unui alt utilizator
roots-link|player|$tmp/pub3|-|-|plays $home/root-linked
planted-links|player|$home/xdg|$other|$home/victim.txt|plays $home/xdg/talvenorix
own-link-to-shared|player|$home/sync-xdg|$other|$home/victim.txt|plays $tmp/sync
TABLE
check "root writes nothing into the player's home" test "$(find "$home" -user root)" = ""
check "the player makes nothing in the other account's folder" test "$(file_list "$tmp/team")" = ""
check "nothing lands in a folder root was led to by another account's link" test "$(file_list "$tmp/root-data")" = ""
check "nothing lands in the other account's folder" test "$(file_list "$tmp/other-share/talvenorix")" = ""
check "nothing lands where the other account's link points" test "$(file_list "$home/linked")" = ""

# --- The swap race ---------------------------------------------------------------------------
# The other account swaps its folder d with its link dl to a folder of root's
# (renameat2 RENAME_EXCHANGE, as fast as it can) while root runs the launcher
# with XDG_DATA_HOME=att/d, a bounded number of times: root must never make a
# folder where the link points, nor in the other account's folders.
att=$tmp/att victim=$tmp/victim
mkdir -- "$victim" "$att"
chown "$other" "$att"
as "$other" mkdir -- "$att/d"
as "$other" ln -s -- "$victim" "$att/dl"
runuser -u "$other" -- python3 -c '
import ctypes, os, sys
libc = ctypes.CDLL(None, use_errno=True)
a, b, stop = (os.fsencode(arg) for arg in sys.argv[1:])
swaps = 0
while swaps % 1000 or not os.path.exists(stop):
    if libc.renameat2(-100, a, -100, b, 2) != 0:  # AT_FDCWD, RENAME_EXCHANGE
        sys.exit("renameat2: " + os.strerror(ctypes.get_errno()))
    swaps += 1
' "$att/d" "$att/dl" "$tmp/logs/stop" 2>"$tmp/swapper.err" &
swapper=$!
runs=0 others=
while [ "$runs" -lt 200 ] && absent "$victim/talvenorix"; do
    runs=$((runs + 1))
    status=0
    env -i HOME="$home" PATH="$PATH" XDG_DATA_HOME="$att/d" TALVENORIX_TEST_LOG="$tmp/logs/race" "$launcher" \
        </dev/null >/dev/null 2>"$tmp/race.err" || status=$?
    [ "$status" -eq 1 ] && [ "$(wc -l <"$tmp/race.err")" -eq 1 ] || others="$others $runs:$status"
    cat -- "$tmp/race.err" >>"$tmp/race.all"
done
# What the runs met: the folder, the link, or one swapped for the other.
echo "the swap race, $runs runs:"
sed "s|$tmp|TMP|g; s|$other|OTHER|g" "$tmp/race.all" | sort | uniq -c
check "the swap race: the other account swapped throughout" kill -0 "$swapper"
touch -- "$tmp/logs/stop"
wait "$swapper" 2>/dev/null || true
swapper=
[ ! -s "$tmp/swapper.err" ] || sed 's/^/  swapper: /' "$tmp/swapper.err"
check "the swap race: root made no folder where the link points ($runs runs)" absent "$victim/talvenorix"
check "the swap race: root made nothing in the other account's folders" test "$(find "$att" -user root)" = ""
check "the swap race: each run refused with one line (not so: run:status$others)" test -z "$others"
check "the swap race: the game never started" absent "$tmp/logs/race"

finish "launcher accounts test"
