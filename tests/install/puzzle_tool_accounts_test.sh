#!/bin/sh
# The puzzle tool's generate among other accounts: in a folder everyone writes, root (who may write anything)
# never writes through a link another account planted at a library file's name, never waits on its FIFO, and
# makes no folder where such a link on the way leads.
# One throw-away account, so it runs as root.
# Usage: puzzle_tool_accounts_test.sh TOOL
set -eu

tool=$1
. "$(dirname -- "$0")/lib.sh"

need_accounts "the puzzle tool was not tried among other accounts"

scratch_folder tool-accounts
other=tvxt-other-$$
scratch_account "$other" "$tmp/$other"
secret=$tmp/secret
printf 'root only\n' >"$secret"
chmod 600 "$secret"

# Each case: what the other account plants at usor.in, then what it must still be.
while read -r name plant; do
    dir=$tmp/$name
    mkdir -- "$dir"
    chmod 1777 "$dir"
    runuser -u "$other" -- sh -c "$plant" plant "$dir/usor.in" "$secret"
    status=0
    # A FIFO opened for writing waits for a reader: the bound only ends a run that hangs.
    timeout 120 "$tool" generate "$dir" --force >/dev/null 2>"$tmp/$name.err" || status=$?
    check "$name: generate --force exits 1, not $status" test "$status" -eq 1
    check "$name: the message names usor.in: $(cat "$tmp/$name.err")" grep -q "usor.in" "$tmp/$name.err"
    check "$name: root's file is untouched" test "$(cat "$secret")" = "root only"
    check "$name: what the other account planted is still there" test -L "$dir/usor.in" -o -p "$dir/usor.in"
done <<'EOF'
link ln -s -- "$2" "$1"
fifo mkfifo -- "$1"
EOF

# A missing folder whose way passes another account's link is made nowhere.
mkdir -- "$tmp/shared" "$tmp/led-to"
chmod 1777 "$tmp/shared"
runuser -u "$other" -- ln -s -- "$tmp/led-to" "$tmp/shared/x"
status=0
"$tool" generate "$tmp/shared/x/library" >/dev/null 2>"$tmp/through.err" || status=$?
check "through a link: generate exits 1, not $status" test "$status" -eq 1
check "through a link: nothing is made where it leads: $(ls -A "$tmp/led-to")" test -z "$(ls -A "$tmp/led-to")"

finish "puzzle tool accounts test"
