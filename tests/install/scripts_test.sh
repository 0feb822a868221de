#!/usr/bin/env bash
# scripts/install and scripts/uninstall for a user: default folder under
# ~/.local (or $XDG_DATA_HOME), entries, timer and the tempra-agenda command,
# stripped programs; uninstall keeps the data, a purge is all or nothing; the
# README's backup restores; refusals are one sentence.
BUILD="$1" SOURCE="$2" PROGRAMS="$3"
. "$(dirname "$0")/common.sh"

install="$SOURCE/scripts/install"
uninstall="$SOURCE/scripts/uninstall"
dir="$HOME/.local/share/tempra"

# A user manager that answers and records what it is told.
mkdir -p "$scratch/bin"
export PATH="$scratch/bin:$PATH" SYSTEMCTL_LOG="$scratch/systemctl.log"
printf '#!/bin/sh\necho "$*" >>"$SYSTEMCTL_LOG"\n' >"$scratch/bin/systemctl"
chmod +x "$scratch/bin/systemctl"

"$install" --build-dir "$BUILD" --no-build >"$scratch/log" 2>&1 ||
    { cat "$scratch/log" >&2; fail "scripts/install failed"; finish; }
expect_file "$dir/Edit_Tempra.Ini"
expect_file "$dir/HolyDay.Dat"
expect_file "$HOME/.config/autostart/tempra.desktop"
expect_file "$HOME/.local/share/applications/tempra.desktop"
expect_file "$HOME/.config/systemd/user/tempra-check.timer"
for p in ${PROGRAMS//;/ }; do
    file -L "$dir/$p" | grep -q ', stripped' || fail "$p is not stripped: $(file -L "$dir/$p")"
done
if [ -x "$dir/tempra-agenda" ]; then
    [ "$(readlink "$HOME/.local/share/man/man1/tempra-agenda.1")" = "$dir/man/man1/tempra-agenda.1" ] ||
        fail "no manual page of tempra-agenda in ~/.local/share/man"
    [ "$(readlink "$HOME/.local/bin/tempra-agenda")" = "$dir/tempra-agenda" ] ||
        fail "no tempra-agenda command in ~/.local/bin"
    "$HOME/.local/bin/tempra-agenda" >"$scratch/agenda" 2>&1 || fail "tempra-agenda through the link failed"
fi
grep -q "No display" "$scratch/log" || [ ! -x "$dir/Setupnote" ] ||
    fail "without a display Setupnote should be left for later"

# The README's backup command, as written, from another folder: back up,
# lose the data, restore, compare.
backup="$(grep -E '^    tar czf ' "$SOURCE/README.md" | sed 's/^    //')"
restore="$(grep -E '^    tar xzf ' "$SOURCE/README.md" | sed 's/^    //')"
[ -n "$backup" ] && [ -n "$restore" ] || fail "no backup and restore commands in the README"
printf 'birthdays' >"$dir/HolyDay.Dat"
printf 'INTERVALH=3\r\n' >"$dir/Tempra_121207.ini"
mkdir -p "$scratch/saved" && cp -p "$dir"/*.Dat "$dir"/*.ini "$scratch/saved/"
(cd "$scratch" && bash -euc "$backup") || fail "the backup command failed: $backup"
rm -f "$dir"/*.Dat "$dir"/*.ini
(cd / && bash -euc "$restore") || fail "the restore command failed: $restore"
for f in "$scratch/saved"/*; do expect_same "$f" "$dir/$(basename "$f")"; done
rm -f "$HOME/tempra-backup.tgz"

# The user's data after some use: data files, .Old copies, settings.
for f in HolyDay.Dat HolyDay.Old Job.Old Tempra_121207.ini; do printf 'mine %s' "$f" >"$dir/$f"; done

# Another installation's entries are not ours to remove.
other="$HOME/.local/share/applications/tempra.desktop"
sed -i 's|^Path=.*|Path=/elsewhere|' "$other"

# The planner's lock file goes with the programs.
: >"$dir/Tempra.lock"
"$uninstall" >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; fail "scripts/uninstall failed"; }
for f in Tempra tempra-window tempra-notify Edit_Tempra Setupnote tempra-agenda tempra-exchange Edit_Tempra.Ini heart24.bmp help man Tempra.lock; do
    expect_absent "$dir/$f"
done
expect_absent "$HOME/.config/autostart/tempra.desktop"
expect_absent "$HOME/.config/autostart/tempra.desktop"
expect_absent "$HOME/.local/share/icons/hicolor/48x48/apps/tempra.png"
expect_absent "$HOME/.local/bin/tempra-agenda"
expect_absent "$HOME/.local/share/man/man1/tempra-agenda.1"
expect_absent "$HOME/.config/systemd/user/tempra-check.timer"
expect_absent "$HOME/.config/systemd/user/tempra-check.service"
grep -qxF -- "--user disable --now tempra-check.timer" "$SYSTEMCTL_LOG" || fail "the timer was not disabled"
expect_file "$other"
for f in HolyDay.Dat HolyDay.Old Job.Old Tempra_121207.ini; do expect_bytes "$dir/$f" 'mine %s' "$f"; done
grep -q "$dir" "$scratch/log" || fail "uninstall does not say where the data stays"

# Deleting the data needs a confirmation, and a purge is all or nothing: "n"
# leaves the programs too.
if "$uninstall" --purge </dev/null >"$scratch/log" 2>&1; then
    fail "--purge without a terminal or --yes deleted the data"
fi
expect_file "$dir/HolyDay.Dat"
"$install" --build-dir "$BUILD" --no-build --no-desktop >"$scratch/log" 2>&1 || fail "reinstall failed"
if command -v script >/dev/null; then
    printf 'n\n' | script -qec "$uninstall --purge" /dev/null >"$scratch/log" 2>&1 &&
        fail "a purge answered \"n\" reported success"
    grep -q "Ничего не удалено" "$scratch/log" || fail "no word that nothing is removed: $(cat "$scratch/log")"
    for f in Tempra Edit_Tempra.Ini HolyDay.Dat Tempra_121207.ini help; do
        [ -e "$dir/$f" ] || fail "$f removed after \"n\""
    done
else
    echo "note: script(1) missing, the purge question is not answered"
fi
: >"$dir/Tempra.lock"
: >"$dir/Tempra.journal"
"$uninstall" --purge --yes >"$scratch/log" 2>&1 || fail "uninstall --purge --yes failed"
expect_absent "$dir"

# A folder chosen with --dir, given relative to the current folder.
(cd "$scratch" && "$install" --build-dir "$BUILD" --no-build --no-desktop --dir "Планер" >"$scratch/log" 2>&1) ||
    fail "install with --dir failed: $(cat "$scratch/log")"
expect_file "$scratch/Планер/Edit_Tempra.Ini"
expect_absent "$HOME/.config/autostart/tempra.desktop"

# $XDG_DATA_HOME is the default's home; "~" in --dir= is the user's home.
XDG_DATA_HOME="$scratch/xdg" "$install" --build-dir "$BUILD" --no-build --no-desktop >"$scratch/log" 2>&1 ||
    fail "install under XDG_DATA_HOME failed: $(cat "$scratch/log")"
expect_file "$scratch/xdg/tempra/Edit_Tempra.Ini"
(cd "$scratch" && "$install" --build-dir "$BUILD" --no-build --no-desktop --dir=~/Планы >"$scratch/log" 2>&1) ||
    fail "install with --dir=~/Планы failed: $(cat "$scratch/log")"
expect_file "$HOME/Планы/Edit_Tempra.Ini"
expect_absent "$scratch/~"

# Folder names outside Windows-1251: the install, the agenda and the
# planner's silent check work in them.
for name in "müller" "café" "дела 🎂"; do
    d="$scratch/$name"
    "$install" --build-dir "$BUILD" --no-build --no-desktop --dir "$d" >"$scratch/log" 2>&1 ||
        { fail "install into $d failed: $(cat "$scratch/log")"; continue; }
    if [ -x "$d/tempra-agenda" ]; then
        out="$("$d/tempra-agenda" 2>&1)" || fail "tempra-agenda in $d: $out"
        case "$out" in *"Дел никаких нет!"*) ;; *) fail "tempra-agenda in $d printed: $out" ;; esac
    fi
    if [ -x "$d/Tempra" ]; then
        out="$(cd "$d" && ./Tempra 2>&1)" || fail "the log-on check in $d: $out"
        [ -z "$out" ] || fail "the log-on check in $d said: $out"
    fi
done

# Refusals: one sentence, no CMake call stack, nothing created.
refused() {
    local what="$1" expect="$2"
    shift 2
    if "$install" --build-dir "$BUILD" --no-build "$@" >"$scratch/log" 2>&1; then
        fail "$what: accepted"
    fi
    grep -q "$expect" "$scratch/log" || fail "$what: unclear message: $(cat "$scratch/log")"
    [ "$(wc -l <"$scratch/log")" = 1 ] || fail "$what: more than one line: $(cat "$scratch/log")"
    ! grep -q "CMake\|Call Stack\|cmake_install" "$scratch/log" || fail "$what: CMake's trace shown"
}
refused "a line break" "line break" --dir "$scratch/a"$'\n'"b"
refused "a tab" "control character" --dir "$scratch/a"$'\t'"b"
expect_absent "$scratch/a"$'\t'"b"
expect_absent "$scratch/a"$'\n'"b"
if [ "$(id -u)" -ne 0 ]; then
    mkdir -p "$scratch/locked" && chmod 555 "$scratch/locked"
    refused "an unwritable folder" "cannot write" --dir "$scratch/locked/t"
fi
# A refusal found by the install step itself (a staged folder that cannot be
# made) also comes as one sentence.
mkdir -p "$scratch/stage" && printf x >"$scratch/stage/file"
DESTDIR="$scratch/stage/file/" refused "an install step's refusal" "cannot be created" --no-desktop --no-setupnote --dir "$scratch/staged"

# The programs alone: the install's configuration has no test or benchmark.
if cmake -S "$SOURCE" -B "$scratch/cfg" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMPRA_BUILD_TESTS=OFF >/dev/null 2>&1; then
    targets="$(cmake --build "$scratch/cfg" --target help 2>/dev/null)"
    ! grep -qE '_test|bench|fuzz' <<<"$targets" || fail "tests or benchmarks in the install's build: $(grep -E '_test|bench|fuzz' <<<"$targets" | head -3)"
    grep -q "tempra-init-folder" <<<"$targets" || fail "the install's build lacks tempra-init-folder"
    grep -q 'TEMPRA_BUILD_TESTS=OFF' "$install" || fail "scripts/install does not leave the tests out"
else
    fail "the install's configuration failed"
fi

finish
