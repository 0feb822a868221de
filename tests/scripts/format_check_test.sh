#!/usr/bin/env bash
# scripts/format-check on a small git tree of its own, with the project's
# .clang-format: a tracked file that differs fails the check and is named,
# and only it; untracked files and other kinds of file are not looked at; a
# style that cannot be read fails as such, not as a list of files.
set -euo pipefail
SOURCE="$1"
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 77; }

scratch="$(mktemp -d)"
trap 'rm -rf -- "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

tree="$scratch/tree"
mkdir -p "$tree/scripts" "$tree/sub dir"
cp "$SOURCE/scripts/format-check" "$tree/scripts/"
cp "$SOURCE/.clang-format" "$tree/"
printf 'int Good() {\n    return 1;\n}\n' >"$tree/good.cpp"
printf 'int  Bad( ) {return 1;}\n' >"$tree/sub dir/bad name.h"
printf 'int  Loose( ) {return 1;}\n' >"$tree/untracked.cpp"
printf 'int  C( ) {return 1;}\n' >"$tree/other.c"
git -C "$tree" init -q
git -C "$tree" add scripts .clang-format good.cpp "sub dir/bad name.h" other.c

check() { "$tree/scripts/format-check" >"$scratch/out" 2>&1; }

rc=0
check || rc=$?
[ "$rc" -eq 1 ] || fail "a file that differs should fail the check with 1, got $rc"
grep -qxF '  sub dir/bad name.h' "$scratch/out" || fail "the file that differs is not named: $(cat "$scratch/out")"
grep -q 'good.cpp\|untracked.cpp\|other.c' "$scratch/out" &&
    fail "only the tracked C++ file that differs is named: $(cat "$scratch/out")"

clang-format -i "$tree/sub dir/bad name.h"
check || fail "a formatted tree should pass: $(cat "$scratch/out")"

printf 'BasedOnStyle: LLVM\nNoSuchOption: 4\n' >"$tree/.clang-format"
rc=0
check || rc=$?
[ "$rc" -eq 2 ] || fail "an unreadable .clang-format should fail with 2, got $rc"
grep -q 'good.cpp' "$scratch/out" && fail "an unreadable style should not list files"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "format-check: all checks passed"
