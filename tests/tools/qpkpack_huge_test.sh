#!/usr/bin/env bash
# A package over 4 GiB from a sparse data file that deflates well (the shape of a large point cloud with
# empty space): packed whole with Zip64 sizes, then read whole by qpkpack --test (the launcher's reader),
# Info-ZIP and 7-Zip. Never a broken package reported as made. Then a tiled cloud of 100,000 small files,
# past the classic end record's count.
# Usage: qpkpack_huge_test.sh <qpkpack.exe> <wine-run> <generated package_password.h>
set -uo pipefail
source "$(dirname "$0")/qpkpack_test_lib.sh"

huge_bytes=$((4500 * 1024 * 1024))
mkdir -p "$work/viewer"
truncate -s "$huge_bytes" "$work/viewer/cloud.bin"
printf 'viewer' >"$work/viewer/ORBIS-FIELDView.exe"

run "$work" -l 1 "Z:${work//\//\\}\\viewer"
expect "packing over 4 GiB exits 0 (got $code)" test "$code" -eq 0
expect "the summary counts every byte" said "OFView.qpk: 2 entries, $((huge_bytes + 6)) bytes in"
if [ "$code" -eq 0 ]; then
    expect "unzip -t accepts the package" unzip -tq -P "$PACKAGE_PASSWORD" "$work/OFView.qpk"
    expect "7z t accepts the package" 7z t -p"$PACKAGE_PASSWORD" "$work/OFView.qpk"
    run "$work" --test OFView.qpk
    expect "qpkpack --test accepts the package (got $code)" test "$code" -eq 0
    run "$work" --list OFView.qpk
    expect "--list gives the entry's 64-bit size" grep -qE "^ +$huge_bytes +[0-9]+  cloud.bin$" "$work/out"
else
    expect "a failed run leaves no package" no_package_in "$work"
fi

tiles=100000
mkdir -p "$work/tiled"
python3 - "$work/tiled" "$tiles" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    folder = os.path.join(root, "r%d" % (i // 1000), "n%d" % (i // 100 % 10))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "t%d.bin" % i), "w") as f:
        f.write("tile %d\n" % i)
PY
run "$work" -o tiled.qpk "Z:${work//\//\\}\\tiled"
expect "packing $tiles files exits 0 (got $code)" test "$code" -eq 0
expect "the summary counts every file" said "tiled.qpk: $tiles entries"
if [ "$code" -eq 0 ]; then
    expect "unzip -t reads every entry" unzip -tq -P "$PACKAGE_PASSWORD" "$work/tiled.qpk"
    expect "7z t reads every entry" 7z t -p"$PACKAGE_PASSWORD" "$work/tiled.qpk"
    expect "7z counts every entry" test "$(7z l -slt "$work/tiled.qpk" | grep -c '^Path = r')" -eq "$tiles"
    run "$work" --test tiled.qpk
    expect "qpkpack --test reads every entry (got $code)" test "$code" -eq 0
fi
finish
