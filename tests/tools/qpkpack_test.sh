#!/usr/bin/env bash
# The package producer run under Wine: its packages pass Info-ZIP's and 7-Zip's tests, it takes the
# password from where it should and never shows it, and every failure exits non-zero with a message and
# leaves no package behind.
# Usage: qpkpack_test.sh <qpkpack.exe> <wine-run> <generated package_password.h>
set -uo pipefail
source "$(dirname "$0")/qpkpack_test_lib.sh"

# flip_byte <file> <offset>: inverts one byte in place.
flip_byte() {
    local old
    old=$(od -An -tu1 -j"$2" -N1 "$1" | tr -d ' ')
    printf "\\$(printf %o $((old ^ 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# snapshot <folder>: every name below it with its size and modification time (not its blocks, which the
# file system may still be allocating).
snapshot() { find "$1" -printf '%P %s %T@\n' | sort; }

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
expect "unzip extracts the folders without a warning about separators" \
    unzip -qq -P "$PACKAGE_PASSWORD" "$work/a/OFView.qpk" -d "$work/unzipped"
expect "unzip makes the folders" test -f "$work/unzipped/Win32/ORBIS-FIELDView.exe"
expect "7z t accepts the package" 7z t -p"$PACKAGE_PASSWORD" "$work/a/OFView.qpk"
expect "entries sit at the package root, with / between folders" \
    test "$(names "$work/a/OFView.qpk")" = 'DataF/profile.ini ORBIS-FIELDView.exe Win32/ORBIS-FIELDView.exe empty/ '
expect "the password is never shown" not_said "$PACKAGE_PASSWORD"
expect "the password's origin is shown" said "password: built-in"
expect "redirected output is the first line and the summary, nothing else" \
    test "$(grep -vc -e '^qpkpack: writing OFView.qpk ' -e '^qpkpack: OFView.qpk: ' "$work/out")" -eq 0

# --test reads every entry as the launcher would and writes nothing; --list shows the entries.
before=$(snapshot "$work/a")
run "$work/a" --test OFView.qpk
expect "--test of a sound package exits 0 (got $code)" test "$code" -eq 0
expect "--test sums up" said "OFView.qpk: 4 entries, 588913 bytes, all read whole"
expect "--test writes nothing" test "$(snapshot "$work/a")" = "$before"
run "$work/a" --list OFView.qpk
expect "--list exits 0 (got $code)" test "$code" -eq 0
expect "--list shows a file with its size" grep -qE '^ +300000 +[0-9]+  ORBIS-FIELDView.exe$' "$work/out"
expect "--list shows names as the launcher reads them" said 'Win32\ORBIS-FIELDView.exe'

# Stored, without recursion: sub-folders become folder entries.
run "$work/a" -l 0 -n -o flat.qpk "Z:${viewer//\//\\}"
expect "stored run exits 0 (got $code)" test "$code" -eq 0
expect "no recursion gives folder entries" test "$(names "$work/a/flat.qpk")" = 'DataF/ ORBIS-FIELDView.exe Win32/ empty/ '
expect "level 0 stores" test "$(unzip -Z "$work/a/flat.qpk" | grep -c ' stor ')" -eq 4
expect "unzip -t accepts the stored package" unzip -tq -P "$PACKAGE_PASSWORD" "$work/a/flat.qpk"

# --test finds what would stop the launcher: damage, truncation, another password, a refused name.
mkdir "$work/t"
cp "$work/a/OFView.qpk" "$work/t/flipped.qpk"
flip_byte "$work/t/flipped.qpk" 200000
head -c 300000 "$work/a/OFView.qpk" >"$work/t/truncated.qpk"
mkdir -p "$work/named/xx" && echo evil >"$work/named/xx/evil.txt"
run "$work/t" -o refused.qpk "Z:${work//\//\\}\\named"
perl -0777 -pi -e 's{xx/evil\.txt}{../evil.txt}g' "$work/t/refused.qpk"
for case in "flipped byte:flipped.qpk::qpkpack: ORBIS-FIELDView.exe: " \
    "truncation:truncated.qpk::cannot be read as a package" \
    "another password:OFView.qpk:not-the-password:entries have problems" \
    "refused name:refused.qpk::launcher refuses this name"; do
    IFS=: read -r what package password message <<<"$case"
    [ "$package" = OFView.qpk ] && cp "$work/a/OFView.qpk" "$work/t/"
    before=$(snapshot "$work/t")
    QPKPACK_PASSWORD=$password run "$work/t" --test "$package"
    expect "--test, $what: exits 1 (got $code)" test "$code" -eq 1
    expect "--test, $what: says so" said "$message"
    expect "--test, $what: writes nothing" test "$(snapshot "$work/t")" = "$before"
done

# A package made elsewhere with names no Windows folder holds: --test reports each one.
mkdir -p "$work/elsewhere/data"
for name in AUX Case.bin case.bin; do echo "$name" >"$work/elsewhere/data/$name"; done
(cd "$work/elsewhere" && zip -q -D -P "$PACKAGE_PASSWORD" "$work/t/windows-names.qpk" data/*)
run "$work/t" --test windows-names.qpk
expect "--test, names no Windows folder holds: exits 1 (got $code)" test "$code" -eq 1
expect "--test reports a device name" said 'data\AUX: the launcher refuses this name: a Windows device name'
expect "--test reports names that differ only in case" said "Windows takes it for the same file or folder as"
expect "--test counts both" said "2 of 3 entries have problems"

# A name flagged UTF-8 is read in the ANSI code page: Japanese names pass in code page 932 and are refused
# in code page 1252, as the launcher would refuse them there.
utf8_name=$(printf '\xe5\x90\x8d\xe5\x89\x8d.txt') # two kanji, "name"
echo name >"$work/named/$utf8_name"
(cd "$work/named" && LANG=C.UTF-8 zip -q -P "$PACKAGE_PASSWORD" "$work/t/utf8.qpk" "$utf8_name")
for case in "ja_JP.UTF-8:0" "en_US.UTF-8:1"; do
    IFS=: read -r locale exit_code <<<"$case"
    LANG=$locale run "$work/t" --test utf8.qpk
    expect "--test, a UTF-8 name under $locale: exits $exit_code (got $code)" test "$code" -eq "$exit_code"
done
expect "--test, a UTF-8 name the code page cannot spell: says so" said "flagged UTF-8"

# Inputs that would give names the launcher refuses: refused at packing, the files named, no package.
mkdir -p "$work/inputs/one" "$work/inputs/two" "$work/inputs/device" "$work/d"
echo one >"$work/inputs/one/Same.txt"
echo two >"$work/inputs/two/same.txt"
echo device >"$work/inputs/device/aux.txt"
inputs=$(printf 'Z:%s' "${work//\//\\}")\\inputs
run "$work/d" "$inputs\\one" "$inputs\\two"
expect "two inputs of one entry name: exit 1 (got $code)" test "$code" -eq 1
expect "two inputs of one entry name: both files named" \
    said "inputs\\two\\same.txt': its entry name 'same.txt' names the same file or folder on Windows as the one of '$inputs\\one\\Same.txt'"
expect "two inputs of one entry name: no package" no_package_in "$work/d"
run "$work/d" "$inputs\\device"
expect "a device name: exit 1 (got $code)" test "$code" -eq 1
expect "a device name: the file named" said "device\\aux.txt': the launcher refuses its entry name 'aux.txt': a Windows device name"
expect "a device name: no package" no_package_in "$work/d"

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

# A full disk is named as such, and leaves nothing behind (a small file system needs root to mount).
full=$work/full
mkdir -p "$full"
if mount -t tmpfs -o size=128k tmpfs "$full" 2>/dev/null; then
    run "$full" -l 0 "Z:${viewer//\//\\}"
    expect "full disk exits 1 (got $code)" test "$code" -eq 1
    expect "full disk is reported as a failed write" said "cannot write the package"
    expect "full disk is not blamed on the input" not_said "cannot read"
    expect "full disk leaves no package" no_package_in "$full"
    umount "$full"
else
    echo "skipped: the full-disk case needs root to mount a small file system"
fi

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

finish
