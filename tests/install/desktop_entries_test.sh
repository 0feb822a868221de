#!/usr/bin/env bash
# The tempra-desktop component: autostart and menu entries that pass
# desktop-file-validate, start the planner's folder's programs with that
# folder as working directory, whatever characters its name has.
BUILD="$1" SOURCE="$2"
. "$(dirname "$0")/common.sh"

command -v desktop-file-validate >/dev/null || { echo "desktop-file-validate missing"; exit $SKIP; }

# Characters that the Exec key must quote or escape.
dir="$scratch/Мой планер \$HOME \"q\" \`x\`"
mkdir -p "$dir"
install_desktop "$dir" || { cat "$scratch/install.log" >&2; fail "desktop install failed"; finish; }

autostart="$HOME/.config/autostart/tempra.desktop"
planner="$HOME/.local/share/applications/tempra.desktop"
editor="$HOME/.local/share/applications/tempra-edit.desktop"
for entry in "$autostart" "$planner" "$editor"; do
    expect_file "$entry"
    [ -f "$entry" ] || continue
    out="$(desktop-file-validate "$entry" 2>&1)" || fail "$entry does not validate: $out"
    [ -z "$out" ] || fail "$entry: desktop-file-validate says: $out"
    grep -qxF "Path=$dir" "$entry" || fail "$entry: no Path= line for the folder"
    grep -qxF "Icon=tempra" "$entry" || fail "$entry: icon is not tempra"
done
grep -qxF 'Name=Ежедневник — редактирование' "$editor" || fail "menu entry of Edit_Tempra misnamed"
grep -qxF 'Name=Ежедневник' "$planner" || fail "menu entry of the planner misnamed"
grep -qxF 'X-GNOME-Autostart-enabled=true' "$autostart" || fail "autostart entry not enabled"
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
    for case in "$autostart:Tempra" "$planner:Tempra" "$editor:Edit_Tempra"; do
        entry="${case%:*}" program="${case##*:}"
        rm -f "$scratch/started-$program"
        gio launch "$entry" >/dev/null 2>&1 || fail "gio could not start $entry"
        for _ in $(seq 100); do [ -s "$scratch/started-$program" ] && break; sleep 0.1; done
        if [ "$(cat "$scratch/started-$program" 2>/dev/null)" != "$dir" ]; then
            fail "$entry started $program with: $(cat "$scratch/started-$program" 2>&1)"
        fi
    done
else
    echo "note: gio missing, the entries were not started"
fi

# A "%" is doubled in Exec. (GLib cannot start such an entry: it looks for
# the program before undoing the doubling, so it is not started here.)
percent="$scratch/100%"
mkdir -p "$percent"
install_desktop "$percent" || fail "desktop install for $percent failed"
grep -qxF "Exec=\"$scratch/100%%/Tempra\"" "$planner" || fail "Exec for $percent: $(grep ^Exec "$planner")"
out="$(desktop-file-validate "$planner" 2>&1)" || fail "$planner for $percent does not validate: $out"

# XDG_CONFIG_HOME and XDG_DATA_HOME are honoured.
XDG_CONFIG_HOME="$scratch/cfg" XDG_DATA_HOME="$scratch/data" install_desktop "$dir" ||
    fail "desktop install with XDG folders failed"
expect_file "$scratch/cfg/autostart/tempra.desktop"
expect_file "$scratch/data/applications/tempra-edit.desktop"
expect_file "$scratch/data/icons/hicolor/48x48/apps/tempra.png"

finish
