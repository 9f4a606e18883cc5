#!/usr/bin/env bash
# Every package in the folder must pass Info-ZIP's and 7-Zip's tests with the password in CHECK_PASSWORD;
# both test each entry's data and CRC, and unzip the encryption header's check byte.
# Usage: check_written_packages.sh <folder> <expected package count>
set -uo pipefail
folder=$1
expected=$2
: "${CHECK_PASSWORD:?check_written_packages.sh: CHECK_PASSWORD is not set}"
shopt -s nullglob
packages=("$folder"/*.zip)
status=0
if [ ${#packages[@]} -ne "$expected" ]; then
    echo "FAIL: ${#packages[@]} packages in $folder, expected $expected"
    status=1
fi
for p in "${packages[@]}"; do
    if unzip -tq -P "$CHECK_PASSWORD" "$p" >/dev/null 2>&1; then
        echo "ok: unzip -t $(basename "$p")"
    else
        echo "FAIL: unzip -t $(basename "$p")"
        unzip -t -P "$CHECK_PASSWORD" "$p" 2>&1 | sed -n '1,20p'
        status=1
    fi
    if 7z t -p"$CHECK_PASSWORD" "$p" >/dev/null 2>&1; then
        echo "ok: 7z t $(basename "$p")"
    else
        echo "FAIL: 7z t $(basename "$p")"
        status=1
    fi
done
exit $status
