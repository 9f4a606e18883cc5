#!/usr/bin/env bash
# The i686 runner on a machine without 32-bit Wine (WINE32 names a missing file): CTest's skip line where
# skips may pass, a failure without that line where every test must run (OFVIEW_FAIL_ON_SKIP=1).
# Usage: i686_run_skip_test.sh <scripts/i686-run>
set -uo pipefail
runner=${1:?no runner given}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
skip_line="ofview: skipped here: "

# case <OFVIEW_FAIL_ON_SKIP> <expected exit: 0 or "nonzero"> <skip line: "skip" or "none">
case_() {
    local fail_on_skip=$1 expected=$2 line=$3 code
    env WINE32="$work/no-such-wine" WINEPREFIX="$work/prefix" DISPLAY=:none OFVIEW_FAIL_ON_SKIP="$fail_on_skip" \
        "$runner" "$work/program.exe" >"$work/out" 2>"$work/err"
    code=$?
    local what="OFVIEW_FAIL_ON_SKIP='$fail_on_skip'"
    if [ "$expected" = 0 ] && [ "$code" -ne 0 ]; then
        echo "FAIL: $what: exit $code, expected 0"; failures=$((failures + 1))
    elif [ "$expected" = nonzero ] && [ "$code" -eq 0 ]; then
        echo "FAIL: $what: exit 0, expected a failure"; failures=$((failures + 1))
    fi
    if [ "$line" = skip ] && ! grep -q "^$skip_line" "$work/out"; then
        echo "FAIL: $what: no skip line"; failures=$((failures + 1))
    elif [ "$line" = none ] && grep -q "$skip_line" "$work/out" "$work/err"; then
        echo "FAIL: $what: a skip line, which CTest would count as a skip"; failures=$((failures + 1))
    fi
    sed 's/^/    /' "$work/out" "$work/err"
}

case_ "" 0 skip
case_ 0 0 skip
case_ 1 nonzero none

[ "$failures" -eq 0 ] && echo "i686-run skip cases passed"
exit $((failures > 0))
