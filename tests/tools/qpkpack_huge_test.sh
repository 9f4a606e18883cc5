#!/usr/bin/env bash
# A package over 4 GiB from a sparse data file that deflates well (the shape of a large point cloud with
# empty space): packed whole with Zip64 sizes, then read whole by qpkpack --test (the launcher's reader),
# Info-ZIP and 7-Zip. Never a broken package reported as made.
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
finish
