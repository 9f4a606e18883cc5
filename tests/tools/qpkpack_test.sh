#!/usr/bin/env bash
# The package producer run under Wine: its packages pass Info-ZIP's and 7-Zip's tests, it takes the
# password from where it should and never shows it, and every failure exits non-zero with a message and
# leaves no package behind.
# Usage: qpkpack_test.sh <qpkpack.exe> <wine-run> <generated package_password.h>
set -uo pipefail
qpkpack=$1
wine_run=$2
# The built-in password, read where the build put it rather than passed where logs would show it.
PACKAGE_PASSWORD=$(sed -n 's/.*kPackagePassword\[\] = "\(.*\)";.*/\1/p' "$3")
[ -n "$PACKAGE_PASSWORD" ] || { echo "qpkpack_test.sh: no password in $3"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    sed 's/^/    /' "$work/out" "$work/err"
    failures=$((failures + 1))
}

# run <folder> <args>...: runs the producer in the folder; sets $code, output in $work/out and $work/err.
run() {
    local folder=$1
    shift
    (cd "$folder" && "$wine_run" "$qpkpack" "$@") >"$work/out" 2>"$work/err"
    code=$?
    sed -i 's/\r$//' "$work/out" "$work/err"
}

expect() { # expect <description> <command>...
    local what=$1
    shift
    "$@" >/dev/null 2>&1 || fail "$what"
}

no_package_in() { # no package and no temporary left in the folder
    ! ls "$1"/*.qpk "$1"/*.partial >/dev/null 2>&1
}

said() { grep -qF -- "$1" "$work/out" "$work/err"; }
not_said() { ! said "$1"; }

names() { unzip -Z1 "$1" | sort | tr '\n' ' '; }

# The viewer folder: a 64-bit and a 32-bit viewer, the profile and an empty folder.
viewer=$work/viewer
mkdir -p "$viewer/DataF" "$viewer/Win32" "$viewer/empty"
printf '[Points]\r\ncount=1\r\n' >"$viewer/DataF/profile.ini"
head -c 300000 /dev/urandom >"$viewer/ORBIS-FIELDView.exe"
seq 1 50000 >"$viewer/Win32/ORBIS-FIELDView.exe"

# A package with the built-in password that both peers accept.
mkdir "$work/a"
run "$work/a" "Z:${viewer//\//\\}"
expect "packing exits 0 (got $code)" test "$code" -eq 0
expect "summary names the entries" said "OFView.qpk: 4 entries"
expect "unzip -t accepts the package" unzip -tq -P "$PACKAGE_PASSWORD" "$work/a/OFView.qpk"
expect "7z t accepts the package" 7z t -p"$PACKAGE_PASSWORD" "$work/a/OFView.qpk"
expect "entries sit at the package root" \
    test "$(names "$work/a/OFView.qpk")" = 'DataF\profile.ini ORBIS-FIELDView.exe Win32\ORBIS-FIELDView.exe empty\ '
expect "the password is never shown" not_said "$PACKAGE_PASSWORD"
expect "the password's origin is shown" said "password: built-in"

# Stored, without recursion: sub-folders become folder entries.
run "$work/a" -l 0 -n -o flat.qpk "Z:${viewer//\//\\}"
expect "stored run exits 0 (got $code)" test "$code" -eq 0
expect "no recursion gives folder entries" test "$(names "$work/a/flat.qpk")" = 'DataF\ ORBIS-FIELDView.exe Win32\ empty\ '
expect "level 0 stores" test "$(unzip -Z "$work/a/flat.qpk" | grep -c ' stor ')" -eq 4
expect "unzip -t accepts the stored package" unzip -tq -P "$PACKAGE_PASSWORD" "$work/a/flat.qpk"

# Passwords from the environment and from a file, never from the command line.
mkdir "$work/b"
QPKPACK_PASSWORD=env-secret-123 run "$work/b" -o env.qpk "Z:${viewer//\//\\}"
expect "environment password run exits 0 (got $code)" test "$code" -eq 0
expect "package is under the environment password" unzip -tq -P env-secret-123 "$work/b/env.qpk"
expect "7z agrees" 7z t -penv-secret-123 "$work/b/env.qpk"
expect "environment password is never shown" not_said env-secret-123
printf 'file-secret-456\r\nsecond line\n' >"$work/b/pw.txt"
QPKPACK_PASSWORD=env-secret-123 run "$work/b" -p pw.txt -o file.qpk "Z:${viewer//\//\\}"
expect "password file run exits 0 (got $code)" test "$code" -eq 0
expect "package is under the file's password" unzip -tq -P file-secret-456 "$work/b/file.qpk"
expect "file password is never shown" not_said file-secret-456

# Failures: non-zero, a clear message, no package.
mkdir "$work/c"
run "$work/c" missing-folder
expect "missing input exits 1 (got $code)" test "$code" -eq 1
expect "missing input is named" said "cannot find 'missing-folder'"
expect "missing input leaves no package" no_package_in "$work/c"

run "$work/c" -o 'Z:\no\such\folder\OFView.qpk' "Z:${viewer//\//\\}"
expect "unwritable output exits 1 (got $code)" test "$code" -eq 1
expect "unwritable output is named" said "cannot create 'Z:\no\such\folder\OFView.qpk.partial'"

mkdir "$work/c/taken.qpk"
run "$work/c" -o taken.qpk "Z:${viewer//\//\\}"
expect "output that is a folder exits 1 (got $code)" test "$code" -eq 1
expect "output that is a folder is named" said "cannot write 'taken.qpk'"
expect "output that is a folder leaves no temporary" test ! -e "$work/c/taken.qpk.partial"

run "$work/c" -l 12 viewer
expect "bad level exits 2 (got $code)" test "$code" -eq 2
run "$work/c" --password secret viewer
expect "a password argument is refused (got $code)" test "$code" -eq 2
run "$work/c" --help
expect "help exits 0 (got $code)" test "$code" -eq 0
expect "help shows the usage" said "Usage: qpkpack"

# A folder too deep to list fails halfway: the previous package stays as it was.
mid=$work/mid
deep=$mid/in/deep
for i in $(seq 1 30); do deep=$deep/folder$i; done
mkdir -p "$deep" && echo z >"$deep/z.txt" && echo a >"$mid/in/a.txt"
echo previous >"$mid/OFView.qpk"
run "$mid" in
expect "failure halfway exits 1 (got $code)" test "$code" -eq 1
expect "failure halfway is named" said "cannot read the folder"
expect "failure halfway keeps the previous package" test "$(cat "$mid/OFView.qpk")" = previous
expect "failure halfway leaves no temporary" test ! -e "$mid/OFView.qpk.partial"

# Interrupted (Ctrl+C) and killed runs leave no package.
big=$work/big
mkdir -p "$big/in"
for i in $(seq 1 12); do head -c 3000000 /dev/urandom >"$big/in/f$i.bin"; done
for signal in INT KILL; do
    rm -f "$big"/OFView.qpk*
    (cd "$big" && exec "$wine_run" "$qpkpack" -l 9 in) >"$work/out" 2>"$work/err" &
    pid=$!
    for _ in $(seq 1 400); do [ -e "$big/OFView.qpk.partial" ] && break; sleep 0.05; done
    # Stopped before it wrote anything, it would leave no package whatever it did with one.
    writing=no
    [ -e "$big/OFView.qpk.partial" ] && writing=yes
    kill -"$signal" "$pid"
    { wait "$pid"; } 2>/dev/null
    code=$?
    sed -i 's/\r$//' "$work/out" "$work/err"
    expect "run stopped by SIG$signal was writing its package" test "$writing" = yes
    expect "run stopped by SIG$signal leaves no package" test ! -e "$big/OFView.qpk"
    if [ "$signal" = INT ]; then
        expect "interrupted run exits 3 (got $code)" test "$code" -eq 3
        expect "interrupted run says so" said "interrupted; no package written"
        expect "interrupted run leaves no temporary" test ! -e "$big/OFView.qpk.partial"
    fi
done

[ "$failures" -eq 0 ] && echo "qpkpack: all checks passed"
exit $((failures > 0))
