#!/usr/bin/env bash
# Makes the interop packages the archive tests read: the same small tree packed by Info-ZIP (classic and
# Zip64) and by 7-Zip with ZipCrypto, plus names with backslashes, Shift-JIS names and UTF-8-flagged names.
# Usage: make_peer_fixtures.sh <output folder> <password>
set -euo pipefail
out=$1
password=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$out"
rm -f "$out"/*.zip

tree=$stage/tree
mkdir -p "$tree/DataF" "$tree/sub/deep" "$tree/sub/empty"
printf '[Points]\r\ncount=12\r\n' > "$tree/DataF/PROFILE.INI"
seq 1 4000 > "$tree/sub/deep/data.txt"
printf 'stored as it is' > "$tree/stored.txt"
: > "$tree/sub/deep/empty.bin"
touch -d '2020-01-02 03:04:06' "$tree/stored.txt"
(cd "$tree" && zip -q -X -r -P "$password" "$out/infozip.zip" DataF sub stored.txt)
(cd "$tree" && zip -q -X -r -D -fz -P "$password" "$out/zip64.zip" DataF sub stored.txt)
(cd "$tree" && 7z a -bd -tzip -p"$password" -mem=ZipCrypto "$out/7z.zip" DataF sub stored.txt >/dev/null)

# Linux allows "\" inside a file name, so Info-ZIP stores these names with backslashes.
flat=$stage/flat
mkdir -p "$flat"
cp "$tree/DataF/PROFILE.INI" "$flat/DataF\\PROFILE.INI"
cp "$tree/sub/deep/data.txt" "$flat/sub\\deep\\data.txt"
(cd "$flat" && zip -q -X -P "$password" "$out/backslash.zip" 'DataF\PROFILE.INI' 'sub\deep\data.txt')

# Shift-JIS names whose trail bytes are 0x5C: folder "表" (95 5C), file "ソ.txt" (83 5C).
sjis=$stage/sjis
mkdir -p "$sjis/$(printf '\x95\x5c')"
printf 'shift-jis' > "$sjis/$(printf '\x95\x5c')/$(printf '\x83\x5c').txt"
(cd "$sjis" && LC_ALL=C zip -q -X -r -D -P "$password" "$out/sjis.zip" "$(printf '\x95\x5c')")

# 7-Zip's UTF-8 names (general-purpose bit 11): "データ/点群.txt" and "Ærø.txt".
utf8=$stage/utf8
mkdir -p "$utf8/データ"
printf 'utf-8 name' > "$utf8/データ/点群.txt"
printf 'latin' > "$utf8/Ærø.txt"
(cd "$utf8" && LC_ALL=C.UTF-8 7z a -bd -tzip -mcu=on -p"$password" -mem=ZipCrypto "$out/utf8.zip" データ Ærø.txt >/dev/null)
