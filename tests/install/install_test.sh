#!/bin/sh
# Installs Talvenorix into a temporary prefix and checks what lands there, runs the launcher with a stand-in game, then installs into a player's home over their own files and removes that install again.
# Usage: install_test.sh CMAKE BUILD_DIR LIBRARY_DIR BINDIR LIBEXECDIR DATADIR VERSION
set -eu

cmake=$1 build=$2 library=$3 bindir=$4 libexecdir=$5 datadir=$6 version=$7
. "$(dirname -- "$0")/lib.sh"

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
trap 'rm -rf -- "$tmp"' EXIT
trap 'exit 1' HUP INT TERM

# --- What the install puts under the prefix -------------------------------
prefix="$tmp/pre fix"
install_into "$cmake" "$build" "$prefix" "$tmp/install.log" || die "cmake --install failed"
launcher=$prefix/$bindir/talvenorix
game=$prefix/$libexecdir/talvenorix/talvenorix
share=$prefix/$datadir/games/talvenorix
desktop=$prefix/$datadir/applications/talvenorix.desktop
icon=$prefix/$datadir/icons/hicolor/scalable/apps/talvenorix.svg

check "the game is installed as built" same "$build/talvenorix" "$game"
check "the installed game is executable" test -x "$game"
check "the launcher is executable" test -x "$launcher"
check "the launcher is a POSIX sh script" test "$(head -n 1 "$launcher")" = "#!/bin/sh"
for file in $library_files; do
    check "$file is installed unchanged" same "$library/$file" "$share/$file"
done
check "no library file lies in share/talvenorix, where a player's data folder is" \
    absent "$prefix/$datadir/talvenorix"
# The entry names the launcher by its full path, quoted for the blank in it;
# the launcher opens the terminal itself.
for line in "Type=Application" "Name=Talvenorix" "Exec=\"$launcher\" --from-menu" "TryExec=$launcher" \
            "Icon=talvenorix" "Terminal=false" "Categories=Game;LogicGame;"; do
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
moved_share=$moved/$datadir/games/talvenorix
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

# The launcher's own arguments: the usage and the version, exit 0, and any
# other argument refused with the usage, exit 2; none starts the game or
# makes a folder.
while IFS='|' read -r args code out; do
    home="$tmp/home args"
    eval "set -- $args"
    status=0
    run_launcher "$home" - "$moved/$bindir/talvenorix" "$@" >"$tmp/launcher.out" || status=$?
    check "talvenorix $args ends with exit code $code (was $status)" test "$status" -eq "$code"
    case $out in
        err:*) check "talvenorix $args prints the usage on stderr" grep -q "^${out#err:}" "$tmp/launcher.err" ;;
        *) check "talvenorix $args prints $out" grep -q "^$out" "$tmp/launcher.out" ;;
    esac
    check "talvenorix $args does not start the game" absent "$log"
    check "talvenorix $args makes no data folder" absent "$home"
done <<TABLE
--help|0|usage: talvenorix \[--from-menu | -h | --help | --version\]$
-h|0|usage: talvenorix \[--from-menu | -h | --help | --version\]$
--version|0|talvenorix $version$
--bogus|2|err:usage: talvenorix
one "two words"|2|err:usage: talvenorix
--from-menu extra|2|err:usage: talvenorix
TABLE

# First run of a new player, no XDG_DATA_HOME: the folder and its parents are
# made, the library copied; the game reads no arguments and is given none.
home="$tmp/home one"
data=$home/.local/share/talvenorix
check "the launcher runs for a new player" run_launcher "$home" - "$moved/$bindir/talvenorix"
check "the game starts in ~/.local/share/talvenorix" started_in "$data"
check "the game is given no arguments" test "$(wc -l <"$log")" -eq 1
check "a new player gets the moved prefix's library" holds_library "$data" $library_files
check "the new player's folder holds just the library" \
    test "$(file_list "$data")" = "$(sorted_names $library_files)"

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
check "the missing library files are copied" holds_library "$data" $(except usor.in $library_files)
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
check "an unusable data folder is reported" grep -q "^Talvenorix: folderul .* nu poate fi creat: .*/a file nu este un folder$" "$tmp/launcher.err"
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
check "an unreadable library file is reported" grep -q "^Talvenorix: .*/greu.in nu poate fi copiat in " "$tmp/launcher.err"
check "the game does not start without its library" absent "$log"
check "a broken copy leaves no file behind" \
    test "$(file_list "$home/.local/share/talvenorix")" = "mediu.in usor.in "

# A file of the player's that takes a library file's name while the launcher
# copies it (a stand-in cp makes it once the copy is written) is not replaced.
mkdir -- "$tmp/racing bin"
cat >"$tmp/racing bin/cp" <<'EOF'
#!/bin/sh
/bin/cp "$@" || exit
for dest in "$@"; do :; done
name=${dest##*/}
name=${name#.}
case $dest in */*) name=${dest%/*}/${name%.*} ;; *) name=${name%.*} ;; esac
[ -e "$name" ] || printf 'written meanwhile\n' >"$name"
EOF
chmod +x "$tmp/racing bin/cp"
home="$tmp/home five"
PATH="$tmp/racing bin:$PATH" run_launcher "$home" - "$moved/$bindir/talvenorix" ||
    fail "the launcher fails when a file takes a copy's name"
data=$home/.local/share/talvenorix
for file in $library_files; do
    check "the player's $file, made during the copy, is kept" test "$(cat -- "$data/$file")" = "written meanwhile"
done
check "a copy that lost its name leaves no file behind" \
    test "$(file_list "$data")" = "$(sorted_names $library_files)"

# --- A home install beside the player's data -----------------------------------
# Installed into ~/.local, the shipped library goes to share/games/talvenorix
# and never into share/talvenorix, the player's own folder, where their
# puzzles and save file stay; removing the install with the list of what it
# installed (install_manifest.txt) takes none of the player's files.
home="$tmp/player home"
data=$home/.local/share/talvenorix
mkdir -p -- "$data"
printf 'my own puzzles\n' >"$data/usor.in"
printf '0\n1 0 0 0 0 0 0 0 0 0 1\n0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0\n' >"$data/salvare.in"
cp -- "$data/usor.in" "$tmp/player usor.in"
cp -- "$data/salvare.in" "$tmp/player salvare.in"
install_into "$cmake" "$build" "$home/.local" "$tmp/home-install.log" || die "cmake --install --prefix ~/.local failed"
check "the home install keeps the player's usor.in" same "$tmp/player usor.in" "$data/usor.in"
check "the home install adds nothing to the player's folder" test "$(file_list "$data")" = "salvare.in usor.in "
check "the home install lists nothing in the player's folder" \
    sh -c '! grep -F -- "$1/" "$2"' sh "$data" "$build/install_manifest.txt"
for file in $library_files; do
    check "the home install puts $file in share/games/talvenorix" \
        same "$library/$file" "$home/.local/$datadir/games/talvenorix/$file"
done
cp -- "$moved/$libexecdir/talvenorix/talvenorix" "$home/.local/$libexecdir/talvenorix/talvenorix"
check "the home launcher runs" run_launcher "$home" - "$home/.local/$bindir/talvenorix"
check "the home launcher keeps the player's usor.in" same "$tmp/player usor.in" "$data/usor.in"
for file in $(except usor.in $library_files); do
    check "the home launcher copies $file from share/games/talvenorix" same "$library/$file" "$data/$file"
done
xargs -d '\n' rm -f -- <"$build/install_manifest.txt"
check "removing the home install leaves no installed file" \
    test -z "$(find "$home/.local" -path "$data" -prune -o ! -type d -print)"
check "removing the home install keeps the player's usor.in" same "$tmp/player usor.in" "$data/usor.in"
check "removing the home install keeps the player's salvare.in" same "$tmp/player salvare.in" "$data/salvare.in"
check "removing the home install keeps the player's whole folder" \
    test "$(file_list "$data")" = "$(sorted_names $library_files salvare.in)"

finish "install test"
