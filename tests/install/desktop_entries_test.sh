#!/usr/bin/env bash
# The tempra-desktop component: the autostart entry (the silent check) and the
# one menu entry (edit mode) pass desktop-file-validate and start the
# planner's folder's program with that folder as working directory, whatever
# characters its name has; the daily systemd user timer where there is a
# user manager.
BUILD="$1" SOURCE="$2"
. "$(dirname "$0")/common.sh"

command -v desktop-file-validate >/dev/null || { echo "desktop-file-validate missing"; exit $SKIP; }

# No systemd user manager here unless a test puts a stand-in on PATH.
mkdir -p "$scratch/bin"
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/systemctl"
chmod +x "$scratch/bin/systemctl"
export PATH="$scratch/bin:$PATH"

# Characters that the Exec key must quote or escape.
dir="$scratch/Мой планер \$HOME \"q\" \`x\`"
mkdir -p "$dir"
# An entry of earlier versions: the one menu entry replaces it.
mkdir -p "$HOME/.local/share/applications"
touch "$HOME/.local/share/applications/tempra-edit.desktop"
install_desktop "$dir" || { cat "$scratch/install.log" >&2; fail "desktop install failed"; finish; }

autostart="$HOME/.config/autostart/tempra.desktop"
planner="$HOME/.local/share/applications/tempra.desktop"
expect_absent "$HOME/.local/share/applications/tempra-edit.desktop"
[ "$(ls "$HOME/.local/share/applications")" = tempra.desktop ] ||
    fail "one menu entry expected: $(ls "$HOME/.local/share/applications")"
for entry in "$autostart" "$planner"; do
    expect_file "$entry"
    [ -f "$entry" ] || continue
    out="$(desktop-file-validate "$entry" 2>&1)" || fail "$entry does not validate: $out"
    [ -z "$out" ] || fail "$entry: desktop-file-validate says: $out"
    grep -qxF "Path=$dir" "$entry" || fail "$entry: no Path= line for the folder"
    grep -qxF "Icon=tempra" "$entry" || fail "$entry: icon is not tempra"
    grep -qxF 'Name=Ежедневник' "$entry" || fail "$entry: misnamed"
    grep -qx 'GenericName=..*' "$entry" || fail "$entry: no GenericName"
    # Docks match the window (class tempra-window) to its entry.
    grep -qxF 'StartupWMClass=tempra-window' "$entry" || fail "$entry: no StartupWMClass"
done
grep -qxF 'X-GNOME-Autostart-enabled=true' "$autostart" || fail "autostart entry not enabled"
# The log-on check is silent on most days: no busy cursor. The menu opens a
# window every time, so it announces its start.
grep -qxF 'StartupNotify=false' "$autostart" || fail "autostart entry announces a start"
grep -qxF 'StartupNotify=true' "$planner" || fail "menu entry does not announce its start"
grep -q '^Keywords=' "$planner" || fail "no Keywords"
grep -q '^Keywords\[ru\]=.*ежедневник' "$planner" || fail "no Russian Keywords[ru]"
! grep '^Keywords=' "$planner" | grep -qP '[^\x00-\x7f]' || fail "Russian words in the untranslated Keywords"
for size in 16 32 48 64 128 256; do
    icon="$HOME/.local/share/icons/hicolor/${size}x${size}/apps/tempra.png"
    expect_file "$icon"
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not a $size-pixel PNG"
done

# Start each entry as a desktop would, with stand-ins for the programs that
# record their working directory: the relative picture names and
# Edit_Tempra.Ini must resolve in the planner's folder.
if command -v gio >/dev/null; then
    for p in Tempra Edit_Tempra; do
        printf '#!/bin/sh\npwd > "%s/started-%s"\nprintf "%%s\\n" "$@" >> "%s/started-%s"\n' \
            "$scratch" "$p" "$scratch" "$p" >"$dir/$p"
        chmod +x "$dir/$p"
    done
    # launched ENTRY FOLDER ARGS: gio starts ENTRY's Tempra in FOLDER with ARGS.
    launched() {
        rm -f "$scratch/started-Tempra"
        gio launch "$1" >/dev/null 2>&1 || fail "gio could not start $1"
        for _ in $(seq 100); do [ -s "$scratch/started-Tempra" ] && break; sleep 0.1; done
        local want
        want="$(printf '%s\n' "$2" "${@:3}")"
        if [ "$(cat "$scratch/started-Tempra" 2>/dev/null)" != "$want" ]; then
            fail "$1 started Tempra with: $(cat "$scratch/started-Tempra" 2>&1)"
        fi
    }
    launched "$autostart" "$dir"
    launched "$planner" "$dir" edit

    # "%" in the folder name: doubled in Exec, and the entries still start.
    percent="$scratch/100% 50%%"
    mkdir -p "$percent"
    cp "$dir/Tempra" "$percent/Tempra"
    install_desktop "$percent" || fail "desktop install for $percent failed"
    for entry in "$autostart" "$planner"; do
        grep -qF "/100%% 50%%%%/Tempra" "$entry" || fail "Exec for $percent: $(grep ^Exec "$entry")"
        out="$(desktop-file-validate "$entry" 2>&1)" || fail "$entry for $percent does not validate: $out"
    done
    launched "$autostart" "$percent"
    launched "$planner" "$percent" edit
else
    echo "note: gio missing, the entries were not started"
fi

# XDG_CONFIG_HOME and XDG_DATA_HOME are honoured.
XDG_CONFIG_HOME="$scratch/cfg" XDG_DATA_HOME="$scratch/data" install_desktop "$dir" ||
    fail "desktop install with XDG folders failed"
expect_file "$scratch/cfg/autostart/tempra.desktop"
expect_file "$scratch/data/applications/tempra.desktop"
expect_file "$scratch/data/icons/hicolor/48x48/apps/tempra.png"

finish
