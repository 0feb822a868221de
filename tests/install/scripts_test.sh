#!/usr/bin/env bash
# scripts/install and scripts/uninstall for a user: default folder under
# ~/.local, entries and the tempra-agenda command; uninstall keeps the data.
BUILD="$1" SOURCE="$2"
. "$(dirname "$0")/common.sh"

install="$SOURCE/scripts/install"
uninstall="$SOURCE/scripts/uninstall"
dir="$HOME/.local/share/tempra"

"$install" --build-dir "$BUILD" --no-build >"$scratch/log" 2>&1 ||
    { cat "$scratch/log" >&2; fail "scripts/install failed"; finish; }
expect_file "$dir/Edit_Tempra.Ini"
expect_file "$dir/HolyDay.Dat"
expect_file "$HOME/.config/autostart/tempra.desktop"
expect_file "$HOME/.local/share/applications/tempra-edit.desktop"
if [ -x "$dir/tempra-agenda" ]; then
    [ "$(readlink "$HOME/.local/bin/tempra-agenda")" = "$dir/tempra-agenda" ] ||
        fail "no tempra-agenda command in ~/.local/bin"
    "$HOME/.local/bin/tempra-agenda" >"$scratch/agenda" 2>&1 || fail "tempra-agenda through the link failed"
fi
grep -q "No display" "$scratch/log" || [ ! -x "$dir/Setupnote" ] ||
    fail "without a display Setupnote should be left for later"

# The user's data after some use: data files, .Old copies, settings.
for f in HolyDay.Dat HolyDay.Old Job.Old Tempra_121207.ini; do printf 'mine %s' "$f" >"$dir/$f"; done

# Another installation's entries are not ours to remove.
other="$HOME/.local/share/applications/tempra.desktop"
sed -i 's|^Path=.*|Path=/elsewhere|' "$other"

"$uninstall" >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; fail "scripts/uninstall failed"; }
for f in Tempra tempra-window Edit_Tempra Setupnote tempra-agenda tempra-exchange Edit_Tempra.Ini heart24.bmp help; do
    expect_absent "$dir/$f"
done
expect_absent "$HOME/.config/autostart/tempra.desktop"
expect_absent "$HOME/.local/share/applications/tempra-edit.desktop"
expect_absent "$HOME/.local/share/icons/hicolor/48x48/apps/tempra.png"
expect_absent "$HOME/.local/bin/tempra-agenda"
expect_file "$other"
for f in HolyDay.Dat HolyDay.Old Job.Old Tempra_121207.ini; do expect_bytes "$dir/$f" 'mine %s' "$f"; done
grep -q "$dir" "$scratch/log" || fail "uninstall does not say where the data stays"

# Deleting the data needs a confirmation.
if "$uninstall" --purge </dev/null >"$scratch/log" 2>&1; then
    fail "--purge without a terminal or --yes deleted the data"
fi
expect_file "$dir/HolyDay.Dat"
"$uninstall" --purge --yes >"$scratch/log" 2>&1 || fail "uninstall --purge --yes failed"
expect_absent "$dir"

# A folder chosen with --dir, given relative to the current folder.
(cd "$scratch" && "$install" --build-dir "$BUILD" --no-build --no-desktop --dir "Планер" >"$scratch/log" 2>&1) ||
    fail "install with --dir failed: $(cat "$scratch/log")"
expect_file "$scratch/Планер/Edit_Tempra.Ini"
expect_absent "$HOME/.config/autostart/tempra.desktop"

if [ "$(id -u)" -ne 0 ]; then
    mkdir -p "$scratch/locked" && chmod 555 "$scratch/locked"
    if "$install" --build-dir "$BUILD" --no-build --dir "$scratch/locked/t" >"$scratch/log" 2>&1; then
        fail "install into an unwritable folder succeeded"
    fi
    grep -q "cannot write" "$scratch/log" || fail "no clear message: $(cat "$scratch/log")"
fi

finish
