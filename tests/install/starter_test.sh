#!/usr/bin/env bash
# The package's starter (packaging/tempra.in), its entries' writer and its
# uninstall, on a package tree laid out in a scratch folder as the package
# lays it out under /usr: links where the folder's own names belong are
# never written or deleted through, entries are found by the path the
# starter wrote, a removed package starts nothing, no control character
# reaches an entry, systemctl's English never reaches the start dialog, and
# the uninstall names the command that works.
BUILD="$1" SOURCE="$2"
. "$(dirname "$0")/common.sh"

# The package tree: the starter, its tools, the folder's files. The folder's
# planner is a stand-in that records how it was started.
pkg="$scratch/pkg"
lib="$pkg/lib/tempra" share="$pkg/share/tempra"
mkdir -p "$pkg/bin" "$lib/folder" "$share/folder/help" "$share/desktop" "$share/systemd"
# shellcheck disable=SC2016 # expanded by the stand-in
printf '#!/bin/sh\nprintf "args: %%s\\ncwd: %%s\\nnote: %%s\\n" "$*" "$PWD" "${TEMPRA_START_NOTE:-}" >"$HOME/planner.log"\n' \
    >"$lib/folder/Tempra"
printf '#!/bin/sh\n' >"$lib/folder/tempra-window"
chmod 755 "$lib/folder/Tempra" "$lib/folder/tempra-window"
echo "9.9.9" >"$lib/version"
cp "$BUILD/packaging/tempra-init-folder" "$lib/"
cp "$SOURCE/packaging/tempra-user-entries" "$lib/"
cp "$SOURCE/scripts/uninstall" "$lib/tempra-uninstall"
cp "$SOURCE"/data/*.bmp "$share/folder/"
mapfile -t help_files < <(sed -n '/^set(TEMPRA_HELP_FILES/,/^)/{s/^ *//;/^[A-Za-z_0-9]*\.[a-z]*$/p}' "$SOURCE/help/HelpFiles.cmake")
for f in "${help_files[@]}"; do cp "$SOURCE/help/$f" "$share/folder/help/"; done
cp "$SOURCE/data/desktop/tempra-autostart.desktop.in" "$share/desktop/"
cp "$SOURCE/data/systemd/tempra-check.service.in" "$SOURCE/data/systemd/tempra-check.timer" "$share/systemd/"
sed -e "s|@TEMPRA_PACKAGE_LIB@|$lib|" -e "s|@TEMPRA_PACKAGE_SHARE@|$share|" -e "s|@TEMPRA_PACKAGE_BIN@|$pkg/bin|" \
    "$SOURCE/packaging/tempra.in" >"$pkg/bin/tempra"
chmod 755 "$pkg/bin/tempra"

# A user manager that answers, records, and speaks systemd's English on
# stderr as the real one does on "enable".
mkdir -p "$scratch/bin"
cat >"$scratch/bin/systemctl" <<'EOF'
#!/bin/sh
echo "$*" >>"$HOME/systemctl.log"
case "$*" in *enable*) echo "Created symlink /x/timers.target.wants/tempra-check.timer → /x/tempra-check.timer." >&2 ;; esac
exit 0
EOF
chmod 755 "$scratch/bin/systemctl"
export PATH="$scratch/bin:$pkg/bin:$PATH"

dir="$HOME/.local/share/tempra"
entry="$HOME/.config/autostart/tempra.desktop"
units="$HOME/.config/systemd/user"

# start: the starter as from the menu (no terminal); its planner's record.
start() { tempra </dev/null >"$scratch/start.out" 2>&1; }
planner_note() { sed -n 's/^note: //p' "$HOME/planner.log" 2>/dev/null; }

echo "== links where the folder's help and version stamp belong"
mkdir -p "$HOME/notes" "$dir"
printf 'мой дневник\n' >"$HOME/notes/diary.txt"
printf 'мои данные\n' >"$HOME/notes/data.txt"
printf 'моё начало\n' >"$HOME/notes/start.txt"
printf 'чужое\n' >"$HOME/victim"
cp -p "$HOME/notes/"* "$scratch/"
ln -s "$HOME/notes" "$dir/help"
ln -s "$HOME/victim" "$dir/tempra-package.version"
start || fail "the starter failed: $(cat "$scratch/start.out")"
for f in diary.txt data.txt start.txt; do expect_same "$scratch/$f" "$HOME/notes/$f"; done
expect_bytes "$HOME/victim" 'чужое\n'
[ -d "$dir/help" ] && [ ! -L "$dir/help" ] || fail "help/ is still a link"
for f in "${help_files[@]}"; do expect_same "$share/folder/help/$f" "$dir/help/$f"; done
[ -f "$dir/tempra-package.version" ] && [ ! -L "$dir/tempra-package.version" ] ||
    fail "the version stamp is still a link"
expect_bytes "$dir/tempra-package.version" '9.9.9\n'
expect_file "$dir/HolyDay.Dat"
grep -qF "Ссылка $dir/help заменена папкой" <<<"$(planner_note)" ||
    fail "no word that help/ was a link: $(cat "$HOME/planner.log")"
grep -qxF "args: edit" "$HOME/planner.log" || fail "the planner did not start: $(cat "$HOME/planner.log" 2>&1)"

echo "== systemctl's own messages never reach the start dialog"
! grep -q 'Created symlink' "$HOME/planner.log" || fail "systemctl's English reaches the dialog: $(cat "$HOME/planner.log")"
grep -qxF -- "--user enable --now tempra-check.timer" "$HOME/systemctl.log" || fail "the timer was not enabled"

echo "== a removed package starts nothing"
starter="$pkg/bin/tempra"
grep -qxF "TryExec=$starter" "$entry" || fail "the log-on entry has no TryExec: $(cat "$entry")"
for u in tempra-check.service tempra-check.timer; do
    grep -qxF "ConditionFileIsExecutable=$starter" "$units/$u" || fail "$u has no condition on the starter: $(cat "$units/$u")"
done
out="$(desktop-file-validate "$entry" 2>&1)" || fail "$entry does not validate: $out"
if command -v systemd-analyze >/dev/null; then
    mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
    out="$(XDG_RUNTIME_DIR="$scratch/runtime" systemd-analyze --user verify \
        "$units/tempra-check.timer" "$units/tempra-check.service" 2>&1)" || fail "systemd-analyze verify: $out"
    condition="$(grep '^ConditionFileIsExecutable=' "$units/tempra-check.timer")"
    systemd-analyze condition "$condition" >/dev/null 2>&1 || fail "the condition fails with the package there"
fi
# The package removed: GLib, which runs the log-on entries, no longer takes
# the entry, and systemd's own test of the condition fails.
mv "$starter" "$scratch/tempra.removed"
if command -v gio >/dev/null; then
    rm -f -- "$HOME/planner.log"
    gio launch "$entry" >/dev/null 2>&1 && fail "the log-on entry still starts something without the package"
    sleep 0.5
    expect_absent "$HOME/planner.log"
fi
if command -v systemd-analyze >/dev/null; then
    systemd-analyze condition "$condition" >/dev/null 2>&1 && fail "the timer's condition holds without the package"
fi
mv "$scratch/tempra.removed" "$starter"
# An entry of an earlier version (no TryExec) is written again.
sed -i '/^TryExec=/d' "$entry"
start || fail "the starter failed: $(cat "$scratch/start.out")"
grep -qxF "TryExec=$starter" "$entry" || fail "an entry of an earlier version was not rewritten"

echo "== tempra --uninstall: only the names shipped, never through a link"
printf 'моя заметка\n' >"$dir/help/my.txt"
tempra --uninstall >"$scratch/uninstall.log" 2>&1 || fail "tempra --uninstall failed: $(cat "$scratch/uninstall.log")"
expect_bytes "$dir/help/my.txt" 'моя заметка\n'
for f in "${help_files[@]}"; do expect_absent "$dir/help/$f"; done
expect_absent "$entry"
expect_absent "$units/tempra-check.timer"
start || fail "the starter failed: $(cat "$scratch/start.out")"
rm -rf -- "$dir/help"
ln -s "$HOME/notes" "$dir/help"
tempra --uninstall >"$scratch/uninstall.log" 2>&1 || fail "tempra --uninstall failed: $(cat "$scratch/uninstall.log")"
for f in diary.txt data.txt start.txt; do expect_same "$scratch/$f" "$HOME/notes/$f"; done
[ -L "$dir/help" ] || fail "the user's link help/ was removed"
grep -qF "$dir/help" "$scratch/uninstall.log" || fail "no word about the link help/: $(cat "$scratch/uninstall.log")"
rm -f -- "$dir/help"

echo "== a folder reached through a link: the uninstall finds its entries"
rm -rf -- "$dir"
mkdir -p "$HOME/elsewhere/tempra"
ln -s "$HOME/elsewhere/tempra" "$dir"
start || fail "the starter failed: $(cat "$scratch/start.out")"
grep -qxF "Path=$dir" "$entry" || fail "the entry names $(grep ^Path= "$entry")"
tempra --uninstall >"$scratch/uninstall.log" 2>&1 || fail "tempra --uninstall failed: $(cat "$scratch/uninstall.log")"
expect_absent "$entry"
expect_absent "$units/tempra-check.service"
expect_absent "$units/tempra-check.timer"
expect_absent "$HOME/elsewhere/tempra/Tempra"

echo "== with the window open, the uninstall names the command that works"
start || fail "the starter failed: $(cat "$scratch/start.out")"
cp /bin/sleep "$dir/tempra-window"
"$dir/tempra-window" 30 &
window=$!
sleep 0.2
rc=0
tempra --uninstall >"$scratch/uninstall.log" 2>&1 || rc=$?
kill "$window" 2>/dev/null || true
wait "$window" 2>/dev/null || true
[ "$rc" = 1 ] || fail "the uninstall went on with the window open: $(cat "$scratch/uninstall.log")"
grep -qF 'запустите tempra --uninstall снова' "$scratch/uninstall.log" ||
    fail "the uninstall does not name tempra --uninstall: $(cat "$scratch/uninstall.log")"
! grep -qF 'tempra-uninstall' "$scratch/uninstall.log" ||
    fail "the uninstall names a command not on the PATH: $(cat "$scratch/uninstall.log")"
expect_file "$dir/Tempra"

echo "== no control character reaches an entry"
for name in $'a\nExec=/bin/false' $'a\rb' $'a\tb' $'a\x7fb' $'a\u0085b'; do
    rm -f -- "$entry"
    d="$scratch/$name"
    rc=0
    out="$("$lib/tempra-user-entries" --no-command "$share" "$d" 2>&1)" || rc=$?
    [ "$rc" = 1 ] || fail "$(printf %q "$d"): exit $rc"
    [ "$(wc -l <<<"$out")" = 1 ] && grep -qF 'управляющий символ' <<<"$out" ||
        fail "$(printf %q "$d"): said $out"
    expect_absent "$entry"
done
rc=0
XDG_DATA_HOME="$scratch/x"$'\n'"y" tempra </dev/null >"$scratch/start.out" 2>&1 || rc=$?
[ "$rc" = 1 ] && grep -qF 'управляющий символ' "$scratch/start.out" ||
    fail "the starter in a folder with a line break: exit $rc, said $(cat "$scratch/start.out")"
expect_absent "$entry"

echo "== without a user manager, the note is two lines"
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/systemctl"
rm -f -- "$entry"
start || fail "the starter failed: $(cat "$scratch/start.out")"
note="$(sed -n '/^note: /,$p' "$HOME/planner.log")"
[ "$(wc -l <<<"$note")" = 2 ] && grep -q 'не установлен\.$' <<<"$note" ||
    fail "the no-timer note is not two lines: $note"

finish
