#!/usr/bin/env bash
# Every package in the folder must pass Info-ZIP's and 7-Zip's tests with the password in CHECK_PASSWORD;
# both test each entry's data and CRC, and unzip the encryption header's check byte. Unzipped, each must
# hold the files of the tree it was made from (the folder's "source/t"), by name and byte, and no other;
# its folders must be folders there.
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
source_tree=$folder/source/t
if [ ! -d "$source_tree" ]; then
    echo "FAIL: no source tree $source_tree"
    exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
files_below() { (cd "$1" && find . -type f | sort); }
# Whether each file below $1 has the bytes of the same file below $2, and each folder is a folder there.
all_from_source() {
    local item
    while IFS= read -r item; do
        if [ -d "$1/$item" ]; then
            [ -d "$2/$item" ] || return 1
        else
            cmp -s "$1/$item" "$2/$item" || return 1
        fi
    done < <(cd "$1" && find . -mindepth 1)
}
for p in "${packages[@]}"; do
    rm -rf "$out/x"
    # unzip's status 1 is a warning (the writer's names separate with backslashes, which it converts).
    unzip -q -P "$CHECK_PASSWORD" "$p" -d "$out/x" >/dev/null 2>&1
    unzipped=$?
    if [ "$unzipped" -le 1 ] \
        && [ "$(files_below "$out/x")" = "$(files_below "$source_tree")" ] \
        && all_from_source "$out/x" "$source_tree"; then
        echo "ok: $(basename "$p") holds the source tree"
    else
        echo "FAIL: $(basename "$p") does not hold the source tree"
        diff <(files_below "$out/x") <(files_below "$source_tree") | sed -n '1,20p'
        status=1
    fi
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
