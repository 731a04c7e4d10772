#!/bin/sh
# Installs Talvenorix into a temporary prefix, checks what lands there, and runs the launcher: first with a stand-in game, then the real one from its menu entry in a window.
# Usage: install_test.sh CMAKE BUILD_DIR LIBRARY_DIR BINDIR LIBEXECDIR DATADIR
# The window part runs on a private Xvfb, never on the caller's display.
# Without Xvfb or xdotool: exit code 77 (skipped) when run by hand, a failure
# under CI and the full test run (TALVENORIX_REQUIRE_X=1).
set -eu

cmake=$1 build=$2 library=$3 bindir=$4 libexecdir=$5 datadir=$6
library_files="usor.in mediu.in greu.in usorv.in mediuv.in greuv.in"

failures=0
check() { # check MESSAGE COMMAND...: records a failure when the command fails
    message=$1
    shift
    if ! "$@"; then
        printf 'FAIL: %s\n' "$message" >&2
        failures=$((failures + 1))
    fi
}
die() {
    printf 'FAIL: %s\n' "$1" >&2
    exit 1
}
set_in() { [ -n "${1-}" ] && [ "$1" != 0 ] && [ "$1" != false ]; }
unavailable() {
    if set_in "${TALVENORIX_REQUIRE_X-}" || set_in "${CI-}"; then
        die "$1"
    fi
    echo "SKIP: $1 (set TALVENORIX_REQUIRE_X=1 to fail instead)"
    exit 77
}
same() { cmp -s -- "$1" "$2"; }
differs() { ! cmp -s -- "$1" "$2"; }
absent() { [ ! -e "$1" ] && [ ! -L "$1" ]; }
file_list() { (cd -- "$1" && ls -A | sort | tr '\n' ' '); }

for dir in "$bindir" "$libexecdir" "$datadir"; do
    case $dir in
        /*)
            echo "SKIP: install folder $dir is absolute, so it cannot go under a temporary prefix"
            exit 77
            ;;
    esac
done

# A blank in every path, so that any unquoted use in the launcher shows.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/talvenorix install.XXXXXX")
game_pid=
xvfb_pid=
cleanup() {
    for pid in $game_pid $xvfb_pid; do
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf -- "$tmp"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

# --- What the install puts under the prefix -------------------------------
prefix="$tmp/pre fix"
if ! "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log" >&2
    die "cmake --install failed"
fi
launcher=$prefix/$bindir/talvenorix
game=$prefix/$libexecdir/talvenorix/talvenorix
share=$prefix/$datadir/talvenorix
desktop=$prefix/$datadir/applications/talvenorix.desktop
icon=$prefix/$datadir/icons/hicolor/scalable/apps/talvenorix.svg

check "the game is installed as built" same "$build/talvenorix" "$game"
check "the installed game is executable" test -x "$game"
check "the launcher is executable" test -x "$launcher"
check "the launcher is a POSIX sh script" test "$(head -n 1 "$launcher")" = "#!/bin/sh"
for file in $library_files; do
    check "$file is installed unchanged" same "$library/$file" "$share/$file"
done
# The entry names the launcher by its full path, quoted for the blank in it.
for line in "Type=Application" "Name=Talvenorix" "Exec=\"$launcher\"" "TryExec=$launcher" \
            "Icon=talvenorix" "Terminal=true" "Categories=Game;LogicGame;"; do
    check "the desktop entry has $line" grep -qxF -- "$line" "$desktop"
done
if command -v desktop-file-validate >/dev/null 2>&1; then
    check "the desktop entry is valid" desktop-file-validate "$desktop"
else
    echo "note: desktop-file-validate not found, the desktop entry was not validated"
fi
check "the icon is an SVG image" grep -q "<svg" "$icon"
if command -v xmllint >/dev/null 2>&1; then
    check "the icon is well-formed XML" xmllint --noout "$icon"
fi

# --- The launcher, with a stand-in game that records where it was started ---
# The prefix is moved, and its library marked, to show the launcher finds its
# own tree rather than the one it was installed to.
moved="$tmp/moved prefix"
cp -R -- "$prefix" "$moved"
moved_share=$moved/$datadir/talvenorix
for file in $library_files; do
    echo "moved $file" >>"$moved_share/$file"
done
cat >"$moved/$libexecdir/talvenorix/talvenorix" <<'EOF'
#!/bin/sh
{ pwd; for arg in "$@"; do printf '%s\n' "$arg"; done; } >"$TALVENORIX_TEST_LOG"
EOF
mkdir -- "$tmp/on path"
ln -s -- "../moved prefix/$bindir/talvenorix" "$tmp/on path/talvenorix"
log=$tmp/stand-in.log
export TALVENORIX_TEST_LOG="$log"

# run_launcher HOME XDG_DATA_HOME|- LAUNCHER ARGS...: runs it from $tmp, "-" leaves XDG_DATA_HOME unset.
run_launcher() {
    rm -f -- "$log"
    (
        cd -- "$tmp"
        HOME=$1
        export HOME
        if [ "$2" = - ]; then unset XDG_DATA_HOME; else XDG_DATA_HOME=$2 && export XDG_DATA_HOME; fi
        shift 2
        exec "$@"
    ) </dev/null 2>"$tmp/launcher.err"
}
started_in() { [ -f "$log" ] && [ "$(head -n 1 "$log")" = "$1" ]; }
holds_library() { # holds_library DIR FILE...: those files of DIR are the moved prefix's copies
    dir=$1
    shift
    for file in "$@"; do same "$moved_share/$file" "$dir/$file" || return 1; done
}

# First run of a new player, no XDG_DATA_HOME: the folder and its parents are
# made, the library copied, the arguments passed on.
home="$tmp/home one"
data=$home/.local/share/talvenorix
check "the launcher runs for a new player" run_launcher "$home" - "$moved/$bindir/talvenorix" one "two words"
check "the game starts in ~/.local/share/talvenorix" started_in "$data"
check "the arguments reach the game" test "$(sed -n '2,$p' "$log" 2>/dev/null | tr '\n' '|')" = "one|two words|"
check "a new player gets the moved prefix's library" holds_library "$data" $library_files
check "the new player's folder holds just the library" \
    test "$(file_list "$data")" = "greu.in greuv.in mediu.in mediuv.in usor.in usorv.in "

# A returning player under XDG_DATA_HOME, started through a relative link:
# their own puzzles and save file stay; the missing files are copied.
xdg="$tmp/xdg data"
data=$xdg/talvenorix
mkdir -p -- "$data"
printf 'my own puzzles\n' >"$data/usor.in"
printf '0\n1 0 0 0 0 0 0 0 0 0 1\n0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0\n' >"$data/salvare.in"
cp -- "$data/usor.in" "$tmp/player usor.in"
cp -- "$data/salvare.in" "$tmp/player salvare.in"
check "the launcher runs through a link" run_launcher "$tmp/home two" "$xdg" "$tmp/on path/talvenorix"
check "the game starts in XDG_DATA_HOME/talvenorix" started_in "$data"
check "the player's usor.in is kept" same "$tmp/player usor.in" "$data/usor.in"
check "the player's salvare.in is kept" same "$tmp/player salvare.in" "$data/salvare.in"
check "the missing library files are copied" holds_library "$data" mediu.in greu.in usorv.in mediuv.in greuv.in
check "no folder of the second player's home is made" absent "$tmp/home two"

# A relative XDG_DATA_HOME is not a valid base folder: the home one is used.
home="$tmp/home three"
check "the launcher runs with a relative XDG_DATA_HOME" run_launcher "$home" relative "$moved/$bindir/talvenorix"
check "a relative XDG_DATA_HOME falls back to the home folder" started_in "$home/.local/share/talvenorix"
check "nothing is made at the relative path" absent "$tmp/relative"

# Failures stop the launcher with a message, before the game starts.
printf 'not a folder\n' >"$tmp/a file"
if run_launcher "$tmp/a file/home" - "$moved/$bindir/talvenorix"; then
    check "the launcher fails when the data folder cannot be made" false
fi
check "an unusable data folder is reported" grep -q "^talvenorix: " "$tmp/launcher.err"
check "the game does not start without its data folder" absent "$log"

# A library file that breaks off while it is copied (reading /proc/self/mem
# fails at once) must not land in the player's folder, whole or in part.
mv -- "$moved_share/greu.in" "$tmp/greu.in"
ln -s /proc/self/mem "$moved_share/greu.in"
home="$tmp/home four"
if run_launcher "$home" - "$moved/$bindir/talvenorix"; then
    check "the launcher fails when a library file cannot be read" false
fi
rm -- "$moved_share/greu.in"
mv -- "$tmp/greu.in" "$moved_share/greu.in"
check "an unreadable library file is reported" grep -q "^talvenorix: cannot copy" "$tmp/launcher.err"
check "the game does not start without its library" absent "$log"
check "a broken copy leaves no file behind" \
    test "$(file_list "$home/.local/share/talvenorix")" = "mediu.in usor.in "

[ "$failures" -eq 0 ] || die "$failures check(s) failed before the window part"

# --- The real game in a window, started from its menu entry -----------------
command -v Xvfb >/dev/null 2>&1 || unavailable "Xvfb not found, the game was not started in a window"
command -v xdotool >/dev/null 2>&1 || unavailable "xdotool not found, the game was not started in a window"

# A private X server: it picks a free display number and writes it once it
# takes clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
tries=0
until grep -q '^[0-9][0-9]*$' "$tmp/display" 2>/dev/null; do
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; die "Xvfb ended before it took clients"; }
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || die "Xvfb did not start"
    sleep 0.1
done
DISPLAY=:$(cat "$tmp/display")
export DISPLAY
unset XAUTHORITY WAYLAND_DISPLAY

# The command of the menu entry: its string escapes undone, then its quoting,
# which is the shell's double quoting.
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/\\\\/\\/g; s/%%/%/g')
eval "set -- $exec_line"
check "the menu entry starts the installed launcher" test "$*" = "$launcher"

# A returning player whose usor.in is the library in another layout (numbers
# tab-separated on one line, which reads the same) and who has a save file.
xdg="$tmp/game data"
data=$xdg/talvenorix
mkdir -p -- "$data"
awk '{ for (i = 1; i <= NF; i++) printf "%s\t", $i } END { print "" }' "$share/usor.in" >"$data/usor.in"
printf '0\n0 0 1 0 0 1 0 0 0 0 2\n0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0\n' >"$data/salvare.in"
cp -- "$data/usor.in" "$tmp/player usor.in"
cp -- "$data/salvare.in" "$tmp/player salvare.in"
check "the player's usor.in differs from the shipped one" differs "$share/usor.in" "$data/usor.in"

(
    cd -- "$tmp"
    HOME="$tmp/game home" XDG_DATA_HOME=$xdg
    export HOME XDG_DATA_HOME
    exec "$@"
) </dev/null >"$tmp/game.out" 2>"$tmp/game.err" &
game_pid=$!

show_game_output() {
    echo "--- game stdout:" >&2
    cat "$tmp/game.out" >&2
    echo "--- game stderr:" >&2
    cat "$tmp/game.err" >&2
}
game_ended() { # sets status once the game has ended
    kill -0 "$game_pid" 2>/dev/null && return 1
    status=0
    wait "$game_pid" || status=$?
    game_pid=
}

# The launcher execs the game, so the window belongs to the process started here.
window=
tries=0
while [ -z "$window" ]; do
    if game_ended; then
        show_game_output
        die "the game ended (exit code $status) before its window opened"
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 120 ]; then
        show_game_output
        die "no window titled Talvenorix appeared"
    fi
    sleep 1
    window=$(xdotool search --all --onlyvisible --pid "$game_pid" --name '^Talvenorix$' 2>/dev/null | head -n 1) || true
done

check "the game has the six library files in the player's folder" \
    test "$(file_list "$data")" = "greu.in greuv.in mediu.in mediuv.in salvare.in usor.in usorv.in "

# ESC on the title screen ends the game. The key goes to this window only, so
# other games on the same display are not disturbed; it is sent again if the
# first one came before the game was listening.
tries=0
until game_ended; do
    tries=$((tries + 1))
    if [ "$tries" -gt 60 ]; then
        show_game_output
        die "the game did not end on ESC"
    fi
    if [ $((tries % 10)) -eq 1 ]; then
        xdotool key --window "$window" Escape >/dev/null 2>&1 || true
    fi
    sleep 1
done

[ "$status" -eq 0 ] || show_game_output
check "ESC ends the game with exit code 0" test "$status" -eq 0
check "the game asked for the player's name" grep -q "Scrieti-va numele si apasati ENTER:" "$tmp/game.out"
check "the player's usor.in is not overwritten" same "$tmp/player usor.in" "$data/usor.in"
check "the player's salvare.in is not overwritten" same "$tmp/player salvare.in" "$data/salvare.in"
for file in mediu.in greu.in usorv.in mediuv.in greuv.in; do
    check "$file is the shipped one" same "$share/$file" "$data/$file"
done

[ "$failures" -eq 0 ] || die "$failures check(s) failed"
echo "install test passed"
