#!/bin/sh
# Starts the installed game with its menu entry's command, as a desktop does (no terminal), on a private Xvfb, with a stand-in for Debian's x-terminal-emulator on PATH that shows the game a pseudo-terminal: an ordinary end closes the terminal, an error (a second copy, a broken library) keeps it open with its message until Enter; started in a terminal of the player's own, the game ends as always.
# Usage: menu_entry_test.sh CMAKE BUILD_DIR BINDIR DATADIR LIBEXECDIR
set -eu

cmake=$1 build=$2 bindir=$3 datadir=$4 libexecdir=$5
here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
. "$here/lib.sh"
command -v python3 >/dev/null 2>&1 || unavailable "python3 not found, the stand-in terminal cannot run"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/talvenorix menu.XXXXXX")
xvfb_pid=
terminals=
cleanup() {
    for pid in $terminals $xvfb_pid; do
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf -- "$tmp"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

prefix="$tmp/pre fix"
install_into "$cmake" "$build" "$prefix" "$tmp/install.log" || die "cmake --install failed"
desktop=$prefix/$datadir/applications/talvenorix.desktop
launcher=$prefix/$bindir/talvenorix
share=$prefix/$datadir/games/talvenorix
eval "set -- $(menu_exec_line "$desktop")"
check "the menu entry's command is the launcher's menu form" test "$*" = "$launcher --from-menu"
[ "$failures" -eq 0 ] || die "the menu entry has no command to test"

start_xvfb "$tmp"

# The terminal a desktop would open: first on PATH, as x-terminal-emulator.
mkdir -- "$tmp/bin"
cat >"$tmp/bin/x-terminal-emulator" <<EOF
#!/bin/sh
exec python3 "$here/stand_in_terminal.py" "\$@"
EOF
chmod +x "$tmp/bin/x-terminal-emulator"
PATH=$tmp/bin:$PATH
export PATH

# open_menu NAME XDG_DATA_HOME COMMAND...: runs the menu command the way a desktop does,
# without a terminal, in the background; the terminal's screen and keys are
# the files $tmp/NAME.screen and $tmp/NAME.keys, its process $terminal.
# (COMMAND is the menu entry's, or a terminal that runs the launcher.)
open_menu() {
    : >"$tmp/$1.screen"
    : >"$tmp/$1.keys"
    (
        cd /
        HOME="$tmp/home" XDG_DATA_HOME=$2 TERMINAL_SCREEN="$tmp/$1.screen" TERMINAL_KEYS="$tmp/$1.keys" \
            TERMINAL_ARGS="$tmp/$1.args"
        export HOME XDG_DATA_HOME TERMINAL_SCREEN TERMINAL_KEYS TERMINAL_ARGS
        out="$tmp/$1.out"
        shift 2
        exec "$@" </dev/null >"$out" 2>&1
    ) &
    terminal=$!
    terminals="$terminals $terminal"
}
menu() { # menu NAME XDG_DATA_HOME
    name=$1 xdg=$2
    eval "set -- $(menu_exec_line "$desktop")"
    open_menu "$name" "$xdg" "$@"
}
type_keys() { printf '%s' "$2" >>"$tmp/$1.keys"; }
shows() { grep -qF -- "$2" "$tmp/$1.screen"; }
shows_or_gone() { shows "$1" "$2" || gone "$terminal"; }
# wait_shows NAME TEXT: waits until the terminal NAME shows TEXT; fails when
# it closes first.
wait_shows() {
    wait_for 60 shows_or_gone "$1" "$2" || true
    shows "$1" "$2" && return 0
    echo "--- terminal $1 shows:" >&2
    cat -- "$tmp/$1.screen" >&2
    cat -- "$tmp/$1.out" >&2
    return 1
}
# closed PID: the terminal has closed; its exit code is in $status.
closed() {
    wait_for 30 gone "$1" || return 1
    status=0
    wait "$1" || status=$?
}
hold_line="Apasati ENTER pentru a inchide fereastra."
name_prompt="Scrieti-va numele si apasati ENTER:"

# A returning player: their own usor.in (the library in another layout,
# numbers tab-separated on one line, which reads the same) and a save file.
xdg="$tmp/game data"
data=$xdg/talvenorix
mkdir -p -- "$data"
awk '{ for (i = 1; i <= NF; i++) printf "%s\t", $i } END { print "" }' "$share/usor.in" >"$data/usor.in"
printf '0\n0 0 1 0 0 1 0 0 0 0 2\n0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0\n' >"$data/salvare.in"
cp -- "$data/usor.in" "$tmp/player usor.in"
cp -- "$data/salvare.in" "$tmp/player salvare.in"

# --- A first copy from the menu, waiting at its name prompt ---------------------
menu first "$xdg"
first=$terminal
wait_shows first "$name_prompt" || die "the menu entry's terminal did not ask for the name"
check "the launcher opens x-terminal-emulator -e with itself" \
    test "$(tr '\0' ' ' <"$tmp/first.args")" = "-e $launcher --from-menu"

# --- A second copy from the menu: its message stays until Enter ------------------
menu second "$xdg"
second=$terminal
wait_shows second "$hold_line" || die "the second copy's terminal did not ask for Enter"
check "the second copy's terminal shows why it ended" shows second "jocul ruleaza deja in acest folder"
check "the second copy's terminal stays open until Enter" kill -0 "$second"
type_keys second "$(printf '\r')"
closed "$second" || die "Enter did not close the second copy's terminal"
check "the second copy ends with exit code 1" test "$status" -eq 1

# --- The first copy plays and ends with ESC: its terminal closes by itself ----------
terminal=$first
type_keys first "$(printf 'Ana\r')"
# game_window: the game's window is up, in $window, or its terminal has closed.
game_window() {
    window=$(xdotool search --all --onlyvisible --name '^Talvenorix$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] || gone "$first"
}
wait_for 120 game_window || true
[ -n "$window" ] || {
    cat -- "$tmp/first.screen" "$tmp/first.out" >&2
    die "no window titled Talvenorix appeared"
}
# Its lock file, .salvare.in.lock, stays beside them.
check "the game has the six library files in the player's folder" \
    test "$(file_list "$data" | sed 's/\.salvare\.in\.lock //')" = "$(sorted_names $library_files salvare.in)"
# ESC on the title screen ends the game; sent again, after 10 s of waiting
# for the terminal to close, if the first one came before the game was
# listening.
escapes=0
until gone "$first"; do
    escapes=$((escapes + 1))
    [ "$escapes" -le 6 ] || { cat -- "$tmp/first.screen" >&2; die "the terminal did not close after ESC"; }
    xdotool key --window "$window" Escape >/dev/null 2>&1 || true
    wait_for 10 gone "$first" || true
done
closed "$first"
check "ESC ends the game with exit code 0" test "$status" -eq 0
check "an ordinary end does not ask for Enter" sh -c '! grep -qF -- "$1" "$2"' sh "$hold_line" "$tmp/first.screen"
check "the player's usor.in is not overwritten" same "$tmp/player usor.in" "$data/usor.in"
check "the player's salvare.in is not overwritten" same "$tmp/player salvare.in" "$data/salvare.in"
for file in $(except usor.in $library_files); do
    check "$file is the shipped one" same "$share/$file" "$data/$file"
done

# --- A broken library, from the menu: the message naming the file stays ----------------
broken="$tmp/broken data"
mkdir -p -- "$broken/talvenorix"
cp -- "$share"/*.in "$broken/talvenorix/"
sed -i '2s/^[0-9]/x/' "$broken/talvenorix/usor.in"
menu broken "$broken"
broken_terminal=$terminal
wait_shows broken "$name_prompt" || die "the broken library's terminal did not ask for the name"
type_keys broken "$(printf 'Ana\r')"
wait_shows broken "$hold_line" || die "the broken library's terminal did not ask for Enter"
check "the broken library's terminal names the file and puzzle" shows broken "usor.in, grila 1:"
check "the broken library's terminal stays open until Enter" kill -0 "$broken_terminal"
type_keys broken "$(printf '\r')"
closed "$broken_terminal" || die "Enter did not close the broken library's terminal"
check "a broken library ends with exit code 1" test "$status" -eq 1

# --- The same in a terminal of the player's own: the game ends as always -------------
own() { # own NAME ARGS...: the launcher run in a terminal, as a player types it
    name=$1
    shift
    open_menu "$name" "$broken" python3 "$here/stand_in_terminal.py" -e "$launcher" "$@"
}
own own
own_terminal=$terminal
wait_shows own "$name_prompt" || die "the player's terminal did not ask for the name"
type_keys own "$(printf 'Ana\r')"
closed "$own_terminal" || die "in the player's own terminal the game did not end by itself"
check "in the player's own terminal the game ends with exit code 1" test "$status" -eq 1
check "in the player's own terminal the message is shown" shows own "usor.in, grila 1:"
check "in the player's own terminal nothing asks for Enter" \
    sh -c '! grep -qF -- "$1" "$2"' sh "$hold_line" "$tmp/own.screen"

# --- No terminal at all: the launcher says so where a menu start is seen ------------
# A notification where a daemon takes one, else xmessage, else zenity: each
# case puts stand-ins of some of them (with their exit codes) alone on PATH,
# and lists the ones that must run, in order, the last one showing it.
while IFS='|' read -r tools run; do
    bin="$tmp/no terminal $tools"
    mkdir -- "$bin"
    for tool in $tools; do
        printf '#!/bin/sh\nprintf "%%s\\n" "${0##*/}" "$@" >>"$SHOWN"\nexit %s\n' "${tool#*=}" >"$bin/${tool%=*}"
        chmod +x "$bin/${tool%=*}"
    done
    : >"$tmp/shown"
    eval "set -- $(menu_exec_line "$desktop")"
    open_menu none "$broken" env PATH="$bin" SHOWN="$tmp/shown" "$@"
    closed "$terminal" || die "without a terminal the launcher did not end ($tools)"
    check "without a terminal the launcher fails ($tools)" test "$status" -eq 1
    check "without a terminal the launcher says so on stderr ($tools)" \
        grep -q "^Talvenorix: nu exista niciun terminal" "$tmp/none.out"
    check "without a terminal, $run run in turn ($tools)" \
        test "$(grep -x -e notify-send -e xmessage -e zenity "$tmp/shown" | tr '\n' ' ')" = "$run "
    # In the game's form: "Talvenorix: " and the message, or a notification
    # titled Talvenorix.
    check "without a terminal, the message is shown as the game's ($tools)" sh -c '
        ! grep -q "talvenorix:" "$1" && tr "\n" " " <"$1" | grep -q "Talvenorix:\{0,1\} nu exista niciun terminal"' \
        sh "$tmp/shown"
done <<TABLE
notify-send=0 xmessage=0 zenity=0|notify-send
notify-send=1 xmessage=0 zenity=0|notify-send xmessage
zenity=0|zenity
TABLE

# --- A game that ends by a signal, from the menu ------------------------------------
# The quit signals (the terminal closing, Ctrl+C, a logout) close the terminal;
# any other is a crash, whose message stays until Enter. A stand-in game
# prints a line and ends by the signal it is given.
game=$prefix/$libexecdir/talvenorix/talvenorix
for end in ABRT:134:hold SEGV:139:hold HUP:129:close INT:130:close TERM:143:close; do
    signal=${end%%:*} code=${end#*:} end=${end##*:}
    code=${code%:*}
    printf '#!/bin/sh\necho "stand-in game ends by %s" >&2\nkill -%s $$\n' "$signal" "$signal" >"$game"
    menu "$signal" "$broken"
    signal_terminal=$terminal
    if [ "$end" = hold ]; then
        wait_shows "$signal" "$hold_line" || die "a game ended by SIG$signal: its terminal did not ask for Enter"
        check "a game ended by SIG$signal: its terminal shows its message" shows "$signal" "stand-in game ends by $signal"
        check "a game ended by SIG$signal: its terminal stays open until Enter" kill -0 "$signal_terminal"
        type_keys "$signal" "$(printf '\r')"
    fi
    closed "$signal_terminal" || die "a game ended by SIG$signal: its terminal did not close"
    check "a game ended by SIG$signal: the exit code is $code" test "$status" -eq "$code"
    [ "$end" = hold ] || check "a game ended by SIG$signal: nothing asks for Enter" \
        sh -c '! grep -qF -- "$1" "$2"' sh "$hold_line" "$tmp/$signal.screen"
done

finish "menu entry test"
