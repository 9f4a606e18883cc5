# Shared by the producer's test scripts: the run of qpkpack under Wine and the checks on its output.
# Sourced with the script's arguments: <qpkpack.exe> <wine-run> <generated package_password.h>. The
# script ends with `finish`.
qpkpack=$1
wine_run=$2
# The built-in password, read where the build put it rather than passed where logs would show it.
PACKAGE_PASSWORD=$(sed -n 's/.*kPackagePassword\[\] = "\(.*\)";.*/\1/p' "$3")
[ -n "$PACKAGE_PASSWORD" ] || { echo "$(basename "$0"): no password in $3"; exit 1; }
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

finish() {
    [ "$failures" -eq 0 ] && echo "$(basename "$0"): all checks passed"
    exit $((failures > 0))
}
