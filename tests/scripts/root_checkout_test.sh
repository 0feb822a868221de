#!/usr/bin/env bash
# scripts/test as root on a developer's machine: the unprivileged reruns pass
# from a build in a folder other accounts cannot enter (/root, a 0700 home),
# and the package stage leaves an installed tempra package alone.
# Usage: root_checkout_test.sh SOURCE CORE_TEST
set -euo pipefail
source="$1" core_test="$2"
[ "$(id -u)" -eq 0 ] || { echo "not root: nothing of this runs as another account"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

echo "== the unprivileged reruns from a 0700 folder"
chmod 700 "$work"
mkdir -p "$work/checkout/build"
cp -- "$core_test" "$work/checkout/build/"
out="$("$source/tests/unprivileged.sh" "$work/checkout/build/$(basename -- "$core_test")" FailedSave.ReadOnlyFolder 2>&1)" ||
    fail "the unprivileged rerun failed from a 0700 folder: $out"

echo "== an installed tempra package is left alone"
# Stand-ins that say a tempra package is installed and record any change.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "install ok installed"\n' >"$work/bin/dpkg-query"
for tool in apt-get dpkg cpack cmake; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/changes.log"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
done
chmod 755 "$work/bin/"*
rc=0
out="$(PATH="$work/bin:$PATH" "$source/tests/package/package_test.sh" "$work/no-build" 2>&1)" || rc=$?
[ "$rc" = 77 ] || fail "the package test with a tempra package installed exited $rc: $out"
grep -qF 'a tempra package is installed' <<<"$out" || fail "no line saying why the package test is skipped: $out"
[ ! -e "$work/changes.log" ] || fail "the package test acted on the installed package: $(cat "$work/changes.log")"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
