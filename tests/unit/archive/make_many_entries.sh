#!/usr/bin/env bash
# Makes a package of many small files in nested folders, each holding its own number, with Info-ZIP.
# Usage: make_many_entries.sh <tree folder> <package> <count> <password>
set -euo pipefail
tree=$1
package=$2
count=$3
password=$4
rm -rf "$tree" "$package"
for ((i = 0; i < count; i++)); do
    folder=$tree/d$((i / 1000))/s$((i / 100 % 10))
    [ -d "$folder" ] || mkdir -p "$folder"
    printf 'entry %d\n' "$i" >"$folder/f$i.txt"
done
# -D: file entries only, so the package holds exactly <count> entries.
(cd "$tree" && zip -q -X -r -D -P "$password" "$package" .)
