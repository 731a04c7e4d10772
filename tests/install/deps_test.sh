#!/bin/sh
# scripts/deps.sh run by a user who is not root (a throw-away account when the test runs as root), with every package missing: the line it prints for root installs without dialogs, nothing is said to be installing before sudo has let it, and the package set holds what CPack needs on a minimal system.
# Usage: deps_test.sh SCRIPTS_DIR
set -eu

scripts=$1
. "$(dirname -- "$0")/lib.sh"
scratch_folder deps
bash=$(command -v bash) || die "bash not found"
# deps.sh must run as a user: root runs it as a throw-away account, a user
# as herself. Its copy sits where that account can read it.
cp -- "$scripts/deps.sh" "$tmp/deps.sh"
chmod 644 "$tmp/deps.sh"
if [ "$(id -u)" -eq 0 ]; then
    command -v useradd >/dev/null 2>&1 && command -v runuser >/dev/null 2>&1 ||
        die "useradd or runuser not found: deps.sh cannot be run as a user"
    account=tvx-deps-$$
    scratch_account "$account" "$tmp/home"
    as_user() { runuser -u "$account" -- "$@"; }
else
    as_user() { "$@"; }
fi

# The stand-ins on an otherwise empty PATH: dpkg-query knows no package, and
# sudo (when the case has one) says what it was asked in $tmp/sudo.log.
mkdir -- "$tmp/bin"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/dpkg-query"
chmod +x "$tmp/bin/dpkg-query"

# Each case: the sudo stand-in ("-" for none, else the exit code of its
# install; "sudo -n true" always passes), the exit code of deps.sh, and the
# lines its output must hold, in that order (grep patterns, separated by ";").
while IFS='|' read -r sudo code lines; do
    rm -f -- "$tmp/bin/sudo"
    : >"$tmp/sudo.log"
    chmod 666 "$tmp/sudo.log"
    if [ "$sudo" != - ]; then
        printf '#!/bin/sh\n[ "$*" = "-n true" ] && exit 0\nprintf "%%s\\n" "$*" >>"%s"\necho "sudo: the stand-in ends with %s" >&2\nexit %s\n' \
            "$tmp/sudo.log" "$sudo" "$sudo" >"$tmp/bin/sudo"
        chmod +x "$tmp/bin/sudo"
    fi
    status=0
    as_user env -i PATH="$tmp/bin" "$bash" "$tmp/deps.sh" package </dev/null >"$tmp/out" 2>&1 || status=$?
    check "sudo $sudo: deps.sh ends with exit code $code (was $status)" test "$status" -eq "$code"
    # The lines must come in order: each pattern is looked for after the last.
    rest=$lines
    from=1
    while [ -n "$rest" ]; do
        pattern=${rest%%;*}
        case $rest in *\;*) rest=${rest#*;} ;; *) rest= ;; esac
        at=$(sed -n "$from,\$p" "$tmp/out" | grep -n -m 1 -e "$pattern" | cut -d: -f1) || at=
        if [ -z "$at" ]; then
            fail "sudo $sudo: no line '$pattern' after line $from of the output"
            break
        fi
        from=$((from + at))
    done
    if [ "$sudo" != - ]; then
        check "sudo $sudo: sudo installs without dialogs" grep -q "DEBIAN_FRONTEND=noninteractive" "$tmp/sudo.log"
        check "sudo $sudo: nothing is said to be installing before sudo answers" \
            sh -c '! sed "/^sudo: the stand-in/q" "$1" | grep -qi "^installing"' sh "$tmp/out"
    fi
    [ "$failures" -eq 0 ] || cat -- "$tmp/out" >&2
done <<TABLE
-|1|^These Debian packages are missing: .* file\( \|$\);^  su -c 'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends .*'$
1|1|^These Debian packages are missing: ;^sudo: the stand-in ends with 1;^sudo did not install them;^  su -c '.*DEBIAN_FRONTEND=noninteractive apt-get install
0|0|^These Debian packages are missing: ;^sudo: the stand-in ends with 0;^Installed with sudo: 
TABLE

finish "deps test"
