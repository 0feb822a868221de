#!/usr/bin/env bash
# The Debian package end to end, on a throwaway machine as root (as CI runs):
# build it from a Release build, lintian, install it offline, open the planner
# from the menu entry as an unprivileged user with a fresh HOME under Xvfb,
# upgrade to a higher version, uninstall the user's folder, remove the
# package. The package is purged at the end. Exits 77 when not root, and
# when a tempra package is installed already: that one is someone's, and
# the test neither replaces nor purges it.
# Usage: package_test.sh [BUILD_DIR]   (default build-install/, as scripts/install)
set -euo pipefail

SKIP=77
root="$(cd "$(dirname "$0")/../.." && pwd)"
here="$root/tests/package"
build="${1:-${TEMPRA_INSTALL_BUILD_DIR:-$root/build-install}}"

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: the package test installs a package system-wide; run it as root on a throwaway machine (CI does)"
    exit $SKIP
fi
if dpkg-query -W -f='${Status}' tempra 2>/dev/null | grep -q 'ok installed'; then
    echo "SKIPPED: a tempra package is installed on this machine; the package test would replace and purge it (remove it first, or run the test on a throwaway machine)"
    exit $SKIP
fi
for tool in cpack lintian apt-get dpkg-deb setpriv xvfb-run xdotool desktop-file-validate dbus-daemon gdbus; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps installs it)" >&2; exit 1; }
done

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_file() { [ -f "$1" ] || fail "missing file $1"; }
expect_absent() { [ ! -e "$1" ] || fail "should not exist: $1"; }

work="$(mktemp -d /tmp/tempra-package.XXXXXX)"
chmod 755 "$work"
installed=0
cleanup() {
    # Only the package this run installed.
    if ((installed)); then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y tempra >/dev/null 2>&1 || true
    fi
    rm -rf -- "$work"
}
trap cleanup EXIT
# What the test user runs, where that user can enter: the checkout may lie
# in a folder other accounts cannot (/root, a 0700 home).
mkdir -p "$work/bin"
cp -- "$here/open_planner.sh" "$here/timer_notice.sh" "$work/bin/"
chmod 755 "$work/bin" "$work/bin/"*
here="$work/bin"

echo "== build ($build)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMPRA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" || fail "$build is not a Release build"

# package DIR [VERSION]: the .deb made into DIR, its path on stdout.
package() {
    local out="$1" args=(--config "$build/CPackConfig.cmake" -B "$1")
    [ $# -lt 2 ] || args+=(-D "CPACK_PACKAGE_VERSION=$2")
    cpack "${args[@]}" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; return 1; }
    ls "$out"/tempra_*.deb
}

echo "== package"
deb1="$(package "$work/v1")"
echo "$deb1"
version1="$(dpkg-deb -f "$deb1" Version)"
[ "$(basename "$deb1")" = "tempra_${version1}_$(dpkg --print-architecture).deb" ] || fail "unexpected file name $deb1"
depends="$(dpkg-deb -f "$deb1" Depends)"
echo "Depends: $depends"
for dep in fonts-wine fonts-liberation2 qt6-wayland libqt6widgets6 libc6; do
    grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "no dependency on $dep"
done
dpkg-deb -c "$deb1" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for f in /usr/bin/tempra /usr/bin/tempra-agenda /usr/bin/tempra-exchange /usr/share/man/man1/tempra-exchange.1.gz \
    /usr/share/applications/tempra.desktop /usr/share/icons/hicolor/48x48/apps/tempra.png \
    /usr/share/man/man1/tempra.1.gz /usr/share/man/man1/tempra-agenda.1.gz /usr/lib/tempra/folder/Tempra \
    /usr/lib/tempra/folder/tempra-window /usr/share/tempra/folder/help/Tempra_121207.lhp; do
    grep -qxF "$f" "$work/contents" || fail "$f is not in the package"
done
# Nothing of the package runs at a log-on: no system-wide autostart or unit.
! grep -E '^/etc/|/systemd/user/|/autostart/' "$work/contents" || fail "the package starts something at log-on"
# Only the programs: no tests, benchmarks or data files of a folder.
! grep -Ei '_test$|bench|\.Dat$|\.Old$|Tempra_121207\.ini$' "$work/contents" || fail "the package holds more than the programs"
dpkg-deb -x "$deb1" "$work/x1"
for p in "$work/x1/usr/lib/tempra/folder/"* "$work/x1/usr/lib/tempra/tempra-init-folder"; do
    file "$p" | grep -q ', stripped' || fail "$p is not stripped: $(file "$p")"
done

echo "== lintian"
lintian -I "$deb1" 2>&1 | grep -v 'running with root privileges' | tee "$work/lintian.log" || true
! grep -q '^E: ' "$work/lintian.log" || fail "lintian reports errors"
# Built with Debian's hardening flags, as Debian's packages are.
! grep -q ' hardening-' "$work/lintian.log" || fail "lintian reports missing hardening"

# install_deb DEB: as a user does. Offline: every dependency is installed
# already (scripts/deps), so the package is the only one apt installs.
install_deb() {
    local others
    others="$(apt-get install -s -y "$1" 2>&1 | sed -n 's/^Inst \([^ ]*\).*/\1/p' | grep -vx tempra || true)"
    [ -z "$others" ] || { fail "installing $1 needs more packages: $others"; return 1; }
    DEBIAN_FRONTEND=noninteractive apt-get install -y "$1" >"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log" >&2; fail "apt-get install $1 failed"; return 1; }
    installed=1
}
echo "== install"
install_deb "$deb1" || exit 1
entry=/usr/share/applications/tempra.desktop
out="$(desktop-file-validate "$entry" 2>&1)" || fail "$entry does not validate: $out"
grep -qxF 'Exec=tempra' "$entry" || fail "the menu entry does not run the starter: $(grep ^Exec "$entry")"
grep -qxF 'Name=Ежедневник' "$entry" || fail "the menu entry is not named Ежедневник"

# The test user: no account, a fresh HOME of its own, a stand-in user manager
# that answers and records.
uid=$((62000 + $$ % 3000))
# A HOME whose name needs quoting everywhere: in the shell, in the desktop
# entry's Exec and in the systemd unit.
home="$work/дом 100% \"q\" \$x"
mkdir -p "$home/bin" "$home/runtime"
chmod 700 "$home/runtime"
# shellcheck disable=SC2016 # expanded by the stand-in
printf '#!/bin/sh\necho "$*" >>"$HOME/systemctl.log"\n' >"$home/bin/systemctl"
chmod 755 "$home/bin/systemctl"
# systemd-run --scope becomes the program it starts: here it records, leaves
# the program running on its own and ends.
# shellcheck disable=SC2016 # expanded by the stand-in
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"$HOME/systemd-run.log"\nwhile [ "$1" != "--" ]; do shift; done\nshift\n"$@" &\n' >"$home/bin/systemd-run"
chmod 755 "$home/bin/systemd-run"
chown -R "$uid:$uid" "$home"
as_user() {
    (cd "$home" && setpriv --reuid="$uid" --regid="$uid" --clear-groups \
        env -i PATH="$home/bin:/usr/bin:/bin" HOME="$home" XDG_RUNTIME_DIR="$home/runtime" \
        LANG=C.UTF-8 LC_ALL=C.UTF-8 "$@")
}
dir="$home/.local/share/tempra"
data_names=(HolyDay.Dat HolyDayGlyph.Dat Job.Dat JobRep.Dat HolyDay.Old HolyDayGlyph.Old Job.Old JobRep.Old
    Tempra_121207.ini Tempra.journal)
mapfile -t programs <"$build/tempra-programs.txt"

# open NAME: the menu entry's command, under Xvfb, until the window shows.
start_planner() {
    # A display number of our own: other tests start servers at the same time.
    if ! as_user xvfb-run -a -n $((300 + $$ % 600)) -s "-screen 0 1024x768x24" \
        "$here/open_planner.sh" "$entry" >"$work/open.log" 2>&1; then
        fail "$1: no window \"Ежедневник\": $(cat "$work/open.log")"
        return
    fi
    grep -qxF -e "planner args: $dir/tempra-window edit " -e "planner args: $dir/Tempra edit " "$work/open.log" ||
        fail "$1: the planner is not the folder's in edit mode: $(cat "$work/open.log")"
    grep -qxF "planner cwd: $dir" "$work/open.log" || fail "$1: the planner does not run in $dir"
}

# same_as_package: the folder's programs, pictures and help are the package's.
same_as_package() {
    local f
    for f in "${programs[@]}"; do cmp -s "/usr/lib/tempra/folder/$f" "$dir/$f" || fail "$1: $f differs from the package's"; done
    for f in heart24.bmp cookie24.bmp repeate.bmp help/Tempra_121207.lhp help/start.txt; do
        cmp -s "/usr/share/tempra/folder/$f" "$dir/$f" || fail "$1: $f differs from the package's"
    done
    cmp -s /usr/lib/tempra/version "$dir/tempra-package.version" || fail "$1: the folder's version stamp is not the package's"
}

# data_kept: every data file as saved, byte for byte.
data_kept() {
    local f
    for f in "$work/saved"/*; do cmp -s "$f" "$dir/$(basename "$f")" || fail "$1: $(basename "$f") changed"; done
}

echo "== the starter's arguments"
[ "$(as_user tempra --version)" = "$(cat /usr/lib/tempra/version)" ] || fail "tempra --version: $(as_user tempra --version 2>&1)"
as_user tempra --help | grep -q -- '--uninstall' || fail "tempra --help does not name --uninstall"
rc=0
as_user tempra --bogus >/dev/null 2>&1 || rc=$?
[ "$rc" = 2 ] || fail "tempra --bogus exited $rc, not 2"
# A folder the user cannot write: one line that names it, exit 1, no planner.
rc=0
out="$(as_user env XDG_DATA_HOME=/usr/share tempra 2>&1)" || rc=$?
{ [ "$rc" = 1 ] && [ "$(wc -l <<<"$out")" = 1 ] && grep -qF /usr/share/tempra <<<"$out"; } ||
    fail "an unwritable folder: exit $rc, said: $out"
expect_absent "$home/.local/share/tempra"

echo "== first start"
start_planner "first start"
same_as_package "first start"
for f in HolyDay.Dat HolyDayGlyph.Dat Job.Dat JobRep.Dat Tempra_121207.ini; do expect_file "$dir/$f"; done
# The planner's path, in Windows-1251 as the launcher reads it.
cmp -s "$dir/Edit_Tempra.Ini" <(printf '%s/Tempra\r\n' "$dir" | iconv -f UTF-8 -t WINDOWS-1251) || fail "Edit_Tempra.Ini: $(od -c "$dir/Edit_Tempra.Ini" | head -3)"
[ "$(stat -c %u "$dir/HolyDay.Dat")" = "$uid" ] || fail "the data files are not the user's"
autostart="$home/.config/autostart/tempra.desktop"
expect_file "$autostart"
grep -qxF "Path=$dir" "$autostart" || fail "the autostart entry runs in $(grep ^Path "$autostart")"
grep -q '/Tempra"$' <(grep ^Exec= "$autostart") || fail "the autostart entry runs $(grep ^Exec "$autostart")"
out="$(desktop-file-validate "$autostart" 2>&1)" || fail "$autostart does not validate: $out"
expect_file "$home/.config/systemd/user/tempra-check.timer"
expect_file "$home/.config/systemd/user/tempra-check.service"
grep -qxF -- "--user enable --now tempra-check.timer" "$home/systemctl.log" || fail "the timer was not enabled"
timer_run='ExecStart=/usr/bin/env ./Tempra --timer'
grep -qxF "$timer_run" "$home/.config/systemd/user/tempra-check.service" || fail "the timer's service does not run Tempra --timer"
# The system's menu entry stays the one the user starts: no entry of the user's over it.
expect_absent "$home/.local/share/applications/tempra.desktop"
# The package's commands are on the PATH already: no link of the user's.
expect_absent "$home/.local/bin/tempra-agenda"

# The user's lists, as after some use: the sample folder's data and copies.
for f in "${data_names[@]}"; do [ ! -f "$root/examples/$f" ] || cp "$root/examples/$f" "$dir/$f"; done
chown "$uid:$uid" "$dir"/*
mkdir -p "$work/saved"
for f in "${data_names[@]}"; do [ ! -f "$dir/$f" ] || cp -p "$dir/$f" "$work/saved/"; done
inode="$(stat -c %i "$dir/tempra-window")"

echo "== the commands in /usr/bin, on the user's folder"
# The package's own folder holds no lists: a success means the user's folder.
out="$(cd / && as_user tempra-agenda 2>&1)" || fail "tempra-agenda failed: $out"
(cd / && as_user tempra-exchange export-ics "$home/lists.ics") >"$work/exchange.log" 2>&1 ||
    fail "tempra-exchange export-ics failed: $(cat "$work/exchange.log")"
grep -q '^BEGIN:VCALENDAR' "$home/lists.ics" 2>/dev/null || fail "tempra-exchange wrote no calendar"
rm -f -- "$home/lists.ics"
as_user tempra-exchange --help | grep -q 'import-vcard' || fail "tempra-exchange --help says nothing"

echo "== the log-on reminder: back after a clean-up by hand, a switch for good"
units="$home/.config/systemd/user"
as_user rm -- "$autostart" "$units/tempra-check.timer" "$units/tempra-check.service"
start_planner "start after a clean-up by hand"
expect_file "$autostart"
expect_file "$units/tempra-check.timer"
out="$(as_user tempra --autostart off 2>&1)" || fail "tempra --autostart off failed: $out"
grep -qF 'tempra --autostart on' <<<"$out" || fail "tempra --autostart off does not say how to undo it: $out"
expect_absent "$autostart"
expect_absent "$units/tempra-check.timer"
grep -qxF -- "--user disable --now tempra-check.timer" "$home/systemctl.log" || fail "the switch did not disable the timer"
start_planner "start with the reminder off"
expect_absent "$autostart"
expect_absent "$units/tempra-check.timer"
rc=0
as_user tempra --autostart maybe >/dev/null 2>&1 || rc=$?
[ "$rc" = 2 ] || fail "tempra --autostart maybe exited $rc, not 2"
out="$(as_user tempra --autostart on 2>&1)" || fail "tempra --autostart on failed: $out"
expect_file "$autostart"
expect_file "$units/tempra-check.timer"
# Without a user manager: the entry alone, and a word that the timer is not there.
cp -p "$home/bin/systemctl" "$work/systemctl"
printf '#!/bin/sh\nexit 1\n' >"$home/bin/systemctl"
as_user tempra --autostart off >/dev/null 2>&1 || fail "tempra --autostart off failed"
out="$(as_user tempra --autostart on 2>&1)" || fail "tempra --autostart on without a user manager failed: $out"
grep -qF 'ежедневный таймер не установлен' <<<"$out" || fail "no word that the timer was skipped: $out"
expect_file "$autostart"
expect_absent "$units/tempra-check.timer"
cp -p "$work/systemctl" "$home/bin/systemctl"
as_user tempra --autostart on >/dev/null 2>&1 || fail "tempra --autostart on failed"
expect_file "$units/tempra-check.timer"
data_kept "the switch"

echo "== second start"
# A timer of an earlier version opened the window on a due day: rewritten.
service="$units/tempra-check.service"
as_user sed -i 's|^ExecStart=.*|ExecStart=/usr/bin/env ./Tempra|' "$service"
start_planner "second start"
grep -qxF "$timer_run" "$service" || fail "the service of an earlier version was not rewritten: $(grep ^ExecStart "$service")"
[ "$(stat -c %i "$dir/tempra-window")" = "$inode" ] || fail "the second start copied the programs again"
data_kept "second start"

echo "== upgrade"
version2="${version1}+1"
deb2="$(package "$work/v2" "$version2")"
echo "$deb2"
dpkg --compare-versions "$(dpkg-deb -f "$deb2" Version)" gt "$version1" || fail "$deb2 is not a higher version"
install_deb "$deb2" || exit 1
[ "$(dpkg-query -W -f='${Version}' tempra)" = "$version2" ] || fail "the upgrade did not install $version2"
start_planner "start after the upgrade"
[ "$(stat -c %i "$dir/tempra-window")" != "$inode" ] || fail "the programs were not replaced after the upgrade"
same_as_package "after the upgrade"
data_kept "after the upgrade"

echo "== tempra --uninstall"
# systemd's stamp of the persistent timer, as a run leaves it.
stamp="$home/.local/share/systemd/timers/stamp-tempra-check.timer"
as_user mkdir -p "$(dirname "$stamp")"
as_user touch "$stamp"
as_user tempra --uninstall >"$work/uninstall.log" 2>&1 || fail "tempra --uninstall failed: $(cat "$work/uninstall.log")"
expect_absent "$stamp"
# In the interface's language, and about starting again, not installing.
! grep -Eq 'removed|stays|Install again' "$work/uninstall.log" || fail "tempra --uninstall speaks English: $(cat "$work/uninstall.log")"
grep -qF 'tempra' <(grep -F 'запустите' "$work/uninstall.log") || fail "no word how to go on: $(cat "$work/uninstall.log")"
for f in "${programs[@]}" Edit_Tempra.Ini help tempra-package.version; do expect_absent "$dir/$f"; done
grep -qF 'tempra --uninstall --purge' "$work/uninstall.log" || fail "no word how to delete the data: $(cat "$work/uninstall.log")"
expect_absent "$autostart"
expect_absent "$home/.config/systemd/user/tempra-check.timer"
data_kept "tempra --uninstall"
start_planner "start after tempra --uninstall"
same_as_package "start after tempra --uninstall"
expect_file "$autostart"
data_kept "start after tempra --uninstall"

echo "== the daily timer's run on a due day: a notification, or the window"
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ира <Смит> & Co\r\nBDAY:1990-%s\r\nEND:VCARD\r\n' "$(date +%m-%d)" >"$home/today.vcf"
chown "$uid:$uid" "$home/today.vcf"
out="$(as_user tempra-exchange import-vcard "$home/today.vcf" 2>&1)" || fail "tempra-exchange import-vcard failed: $out"
as_user rm -f -- "$home/systemd-run.log"
as_user xvfb-run -a -n $((300 + $$ % 600)) -s "-screen 0 1024x768x24" \
    "$here/timer_notice.sh" "$dir" >"$work/notice.log" 2>&1 || true
sed -n '/^notify: /p' "$work/notice.log" >"$work/notify.log"
# The due row, its markup escaped, and the action that opens the window.
grep -qF "Ира &lt;Смит&gt; &amp; Co — Сегодня !!!" "$work/notify.log" ||
    fail "the notification does not list the due birthday: $(cat "$work/notice.log")"
grep -qF "'Открыть'" "$work/notify.log" || fail "the notification has no action Открыть: $(cat "$work/notify.log")"
# "Открыть" opens the window for editing; without a service it opens as at log-on.
mapfile -t windows < <(sed -n 's/^window args: //p' "$work/notice.log")
[ "${windows[0]:-}" = "$dir/tempra-window edit " ] || fail "Открыть did not open the window: $(cat "$work/notice.log")"
[ "${windows[1]:-}" = "$dir/tempra-window " ] || fail "without a notification service no window opened: $(cat "$work/notice.log")"
! grep -q 'exited' "$work/notice.log" || fail "the timer's run failed: $(cat "$work/notice.log")"
# Started in scopes of their own, out of the timer's service.
for started in "$dir/tempra-notify --send" "$dir/tempra-window edit" "$dir/tempra-window"; do
    grep -qxF -- "--user --scope --collect --quiet -- $started" "$home/systemd-run.log" ||
        fail "$started was not started through systemd-run: $(cat "$home/systemd-run.log" 2>&1)"
done
# The lists as they were, for the checks below.
cp -p "$work/saved"/* "$dir/"

echo "== remove the package"
DEBIAN_FRONTEND=noninteractive apt-get remove -y tempra >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get remove failed"; }
expect_absent /usr/bin/tempra
for f in "${programs[@]}" Edit_Tempra.Ini; do expect_file "$dir/$f"; done
expect_file "$autostart"
data_kept "after the package's removal"
# The administrator learns what stays and how each user removes it.
grep -qF 'Папки пользователей (~/.local/share/tempra)' "$work/apt.log" ||
    fail "the removal says nothing of the users' folders: $(cat "$work/apt.log")"
grep -qF 'rm -rf ~/.local/share/tempra' "$work/apt.log" || fail "the removal does not say how a user removes the folder"
# Nothing of the package runs again: GLib, which runs the log-on entries,
# skips the entry, and systemd's own test of the timer's condition fails.
grep -qxF 'TryExec=/usr/bin/tempra' "$autostart" || fail "the log-on entry has no TryExec: $(cat "$autostart")"
rm -f -- "$home/systemd-run.log"
if as_user gio launch "$autostart" >"$work/gio.log" 2>&1; then
    fail "the log-on entry still starts the folder's planner after the package's removal"
fi
for unit in tempra-check.timer tempra-check.service; do
    condition="$(grep '^ConditionFileIsExecutable=/usr/bin/tempra$' "$units/$unit")" ||
        { fail "$unit has no condition on the package: $(cat "$units/$unit")"; continue; }
    ! systemd-analyze condition "$condition" >/dev/null 2>&1 || fail "$unit would still run after the package's removal"
done

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
