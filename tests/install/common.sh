# Shared by the install tests: a scratch folder and HOME per test, and checks
# that say what differs. Sourced, with BUILD and SOURCE set by the caller.
set -euo pipefail

SKIP=77
failures=0

scratch="$(mktemp -d)"
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf -- "$scratch"' EXIT
export HOME="$scratch/home"
mkdir -p "$HOME"
unset XDG_CONFIG_HOME XDG_DATA_HOME DESTDIR DISPLAY WAYLAND_DISPLAY

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_bytes FILE PRINTF-FORMAT [ARGS...]: FILE holds exactly these bytes.
expect_bytes() {
    local file="$1"
    shift
    # shellcheck disable=SC2059
    if ! cmp -s -- "$file" <(printf "$@"); then
        fail "$file: expected bytes $(printf "$@" | od -An -c | tr -s ' \n' ' '), got $(od -An -c "$file" 2>&1 | tr -s ' \n' ' ')"
    fi
}

expect_file() { [ -f "$1" ] || fail "missing file $1"; }
expect_absent() { [ ! -e "$1" ] || fail "should not exist: $1"; }
expect_same() { cmp -s -- "$1" "$2" || fail "$2 differs from $1"; }

install_folder() { cmake --install "$BUILD" --prefix "$1" >"$scratch/install.log" 2>&1; }
install_desktop() {
    cmake --install "$BUILD" --prefix "$1" --component tempra-desktop >"$scratch/install.log" 2>&1
}

finish() {
    if ((failures)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
