#!/usr/bin/env bash
# Packages made on every core: many files and files of several pieces (one piece is 4 MiB) come out whole
# through the launcher's extraction engine, Info-ZIP and 7-Zip, at every kind of level; a file of many
# pieces packs within a few bytes a join of one deflate stream; and --reproducible makes the same bytes
# twice.
# Usage: qpkpack_parallel_test.sh <qpkpack.exe> <wine-run> <generated package_password.h> <extract_bench.exe>
set -uo pipefail
source "$(dirname "$0")/qpkpack_test_lib.sh"
extract_bench=$4
winpath() { echo "Z:${1//\//\\}"; }
differ() { ! cmp -s "$1" "$2"; }

# A viewer folder of 300 small files in nested folders (text and random bytes), an empty file and an
# empty folder, and files around the piece size: exactly one piece, one byte more, one of several pieces
# that deflate unevenly (text, zeros and random bytes in turn) and one of text.
viewer=$work/viewer
python3 - "$viewer" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(54)
piece = 4 << 20
for i in range(300):
    folder = os.path.join(root, "tiles", "r%d" % (i % 7), "c%d" % (i % 3))
    os.makedirs(folder, exist_ok=True)
    size = rng.randrange(0, 40000)
    data = rng.randbytes(size) if i % 2 else ("point %d %d\n" % (i, size) * (size // 12 + 1)).encode()[:size]
    open(os.path.join(folder, "t%d.bin" % i), "wb").write(data)
os.makedirs(os.path.join(root, "empty"))
open(os.path.join(root, "zero.bin"), "wb").close()
mixed = bytearray()
while len(mixed) < 3 * piece + 12345:
    mixed += ("%d,%d,%d\n" % (rng.randrange(10**6), rng.randrange(10**6), rng.randrange(10**6))).encode() * 5000
    mixed += bytes(70000) + rng.randbytes(30000)
open(os.path.join(root, "mixed.bin"), "wb").write(mixed[:3 * piece + 12345])
# Text whose repeats reach across the pieces' joins: a piece deflated without the window before it shows.
words = "point cloud survey station terrain building facade roof scan level grid height intensity".split()
open(os.path.join(root, "cloud.xyz"), "wb").write((" ".join(rng.choices(words, k=piece)) + "\n").encode()[:3 * piece + 12345])
open(os.path.join(root, "one-piece.bin"), "wb").write(mixed[:piece])
open(os.path.join(root, "piece-and-a-byte.bin"), "wb").write(mixed[:piece + 1])
PY
printf 'viewer' >"$viewer/ORBIS-FIELDView.exe"
files=$(find "$viewer" -type f | wc -l)
entries=$((files + 1))

# whole <what> <folder>: the folder holds the viewer folder's files, byte for byte, and its empty folder.
whole() {
    expect "$1: every file whole" diff -r "$viewer" "$2"
}

for level in 0 1 6 9; do
    out=$work/level$level
    mkdir -p "$out"
    run "$out" -l "$level" "$(winpath "$viewer")"
    expect "level $level: packing exits 0 (got $code)" test "$code" -eq 0
    expect "level $level: every entry packed" said "OFView.qpk: $entries entries"
    [ "$code" -eq 0 ] || continue
    expect "level $level: unzip extracts" unzip -qq -P "$PACKAGE_PASSWORD" "$out/OFView.qpk" -d "$out/unzip"
    whole "level $level, unzip" "$out/unzip"
    expect "level $level: 7z extracts" 7z x -y -p"$PACKAGE_PASSWORD" -o"$out/7z" "$out/OFView.qpk"
    whole "level $level, 7z" "$out/7z"
    mkdir -p "$out/engine"
    expect "level $level: the launcher's engine extracts" \
        "$wine_run" "$extract_bench" "$(winpath "$out/OFView.qpk")" "$(winpath "$out/engine")\\"
    whole "level $level, the launcher's engine" "$out/engine"
done

# The text of four pieces against one stream of the same level: primed with the window before it, each
# join costs tens of bytes (its flush marker and a block cut short); unprimed, about 2 KB.
packed=$(unzip -Zl "$work/level6/OFView.qpk" cloud.xyz | awk '/cloud.xyz/ { print $6 }')
one_stream=$(python3 -c 'import sys, zlib; c = zlib.compressobj(6, zlib.DEFLATED, -15); d = open(sys.argv[1], "rb").read(); print(len(c.compress(d) + c.flush()))' "$viewer/cloud.xyz")
expect "four pieces within 400 bytes of one stream ($packed bytes against $one_stream and a 12-byte header)" \
    test "$packed" -le $((one_stream + 12 + 400))

# --reproducible: the same bytes from the same folder, whatever the files' times and the moment; without
# it, every package draws its encryption headers anew.
mkdir -p "$work/same"
run "$work/same" --reproducible -o first.qpk "$(winpath "$viewer")"
expect "--reproducible exits 0 (got $code)" test "$code" -eq 0
expect "--reproducible says so" said "reproducible"
touch -d '2001-02-03 04:05:06' "$viewer/zero.bin" "$viewer/tiles/r1/c1"
run "$work/same" --reproducible -o second.qpk "$(winpath "$viewer")"
expect "--reproducible twice gives the same bytes" cmp "$work/same/first.qpk" "$work/same/second.qpk"
expect "a reproducible package passes unzip -t" unzip -tq -P "$PACKAGE_PASSWORD" "$work/same/first.qpk"
expect "entries in name order" test "$(unzip -Z1 "$work/same/first.qpk" | tr '\n' ' ')" = \
    "$(unzip -Z1 "$work/same/first.qpk" | LC_ALL=C sort | tr '\n' ' ')"
SOURCE_DATE_EPOCH=1700000000 run "$work/same" -o epoch.qpk "$(winpath "$viewer")"
expect "SOURCE_DATE_EPOCH alone asks for it (got $code)" said "reproducible"
expect "SOURCE_DATE_EPOCH gives every entry its time" \
    test "$(unzip -Z -T "$work/same/epoch.qpk" | grep -c ' 20231114\.221320 ')" -eq "$entries"
SOURCE_DATE_EPOCH=1700000000 run "$work/same" -o epoch2.qpk "$(winpath "$viewer")"
expect "SOURCE_DATE_EPOCH twice gives the same bytes" cmp "$work/same/epoch.qpk" "$work/same/epoch2.qpk"
SOURCE_DATE_EPOCH=yesterday run "$work/same" -o bad.qpk "$(winpath "$viewer")"
expect "a SOURCE_DATE_EPOCH that is no time exits 1 (got $code)" test "$code" -eq 1
expect "a SOURCE_DATE_EPOCH that is no time is named" said "SOURCE_DATE_EPOCH must be"
run "$work/same" -o chance1.qpk "$(winpath "$viewer")"
run "$work/same" -o chance2.qpk "$(winpath "$viewer")"
expect "without --reproducible, headers are drawn anew" differ "$work/same/chance1.qpk" "$work/same/chance2.qpk"
finish
