#!/usr/bin/env bash
# Permission bits do not stop root, so the tests that need them skip when the
# suite runs as root (as CI does). This runs exactly those tests again as a
# throwaway unprivileged user and fails unless each one ran and passed. The
# binaries are copied where that user can enter: the build may lie in a
# folder other accounts cannot (/root, a 0700 home).
# Usage: unprivileged.sh BINARY FILTER [BINARY FILTER ...]
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: these tests ran unprivileged in the suite itself"
    exit 0
fi
command -v setpriv >/dev/null || { echo "setpriv (util-linux) is missing" >&2; exit 1; }
uid=$((61000 + $$ % 3000))
stage="$(mktemp -d /tmp/tempra-unprivileged.XXXXXX)"
trap 'rm -rf -- "$stage"' EXIT
chmod 755 "$stage"
status=0
while [ $# -ge 2 ]; do
    mkdir "$stage/$#"
    cp -- "$1" "$stage/$#/"
    chmod 755 "$stage/$#"
    bin="$stage/$#/$(basename -- "$1")" filter=$2
    shift 2
    out=$(cd /tmp && setpriv --reuid="$uid" --regid="$uid" --clear-groups \
        env -i PATH=/usr/bin:/bin HOME=/tmp TMPDIR=/tmp QT_QPA_PLATFORM=offscreen \
        LANG=C.UTF-8 LC_ALL=C.UTF-8 "$bin" --gtest_filter="$filter" 2>&1) || {
        echo "$out"
        echo "FAILED as uid $uid: $filter"
        status=1
        continue
    }
    if ! grep -q '^\[  PASSED  \] 1 test' <<<"$out" || grep -q 'SKIPPED' <<<"$out"; then
        echo "$out"
        echo "did not run as uid $uid: $filter"
        status=1
    else
        echo "passed as uid $uid: $filter"
    fi
done
exit $status
