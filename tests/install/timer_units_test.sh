#!/usr/bin/env bash
# The daily timer of the tempra-desktop component: written and enabled only
# where a systemd user manager answers, skipped with a message elsewhere, and
# its unit files pass systemd-analyze verify for awkward folder names.
BUILD="$1" SOURCE="$2"
. "$(dirname "$0")/common.sh"

command -v systemd-analyze >/dev/null ||
    { echo "systemd-analyze missing (package systemd, scripts/deps): the unit files cannot be verified"; exit $SKIP; }

# Stand-ins for systemctl: one without a user manager, one that records.
mkdir -p "$scratch/bin"
export PATH="$scratch/bin:$PATH" SYSTEMCTL_LOG="$scratch/systemctl.log"
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/systemctl"
chmod +x "$scratch/bin/systemctl"
units="$HOME/.config/systemd/user"

dir="$scratch/Мой планер \$HOME \"q\" \`x\` 100% müller 🎂"
mkdir -p "$dir"
printf '#!/bin/sh\n' >"$dir/Tempra"
chmod +x "$dir/Tempra"

install_desktop "$dir" || { cat "$scratch/install.log" >&2; fail "desktop install failed"; finish; }
grep -q "Нет пользовательского сеанса systemd: ежедневный таймер не установлен" "$scratch/install.log" ||
    fail "no word that the timer was skipped: $(cat "$scratch/install.log")"
expect_absent "$units/tempra-check.timer"
expect_file "$HOME/.config/autostart/tempra.desktop"

printf '#!/bin/sh\necho "$*" >>"$SYSTEMCTL_LOG"\n' >"$scratch/bin/systemctl"
install_desktop "$dir" || { cat "$scratch/install.log" >&2; fail "desktop install failed"; finish; }
expect_file "$units/tempra-check.timer"
expect_file "$units/tempra-check.service"
grep -qxF -- "--user daemon-reload" "$SYSTEMCTL_LOG" || fail "no daemon-reload: $(cat "$SYSTEMCTL_LOG")"
grep -qxF -- "--user enable --now tempra-check.timer" "$SYSTEMCTL_LOG" ||
    fail "the timer is not enabled: $(cat "$SYSTEMCTL_LOG")"

# Daily at a fixed hour, caught up after time off or asleep; the log-on check
# itself, in the timer's mode, in the planner's folder.
grep -qx 'OnCalendar=\*-\*-\* [0-9][0-9]:00:00' "$units/tempra-check.timer" || fail "no daily OnCalendar"
grep -qxF 'Persistent=true' "$units/tempra-check.timer" || fail "the timer is not persistent"
grep -qxF 'WantedBy=timers.target' "$units/tempra-check.timer" || fail "the timer is not wanted by timers.target"
grep -qxF "WorkingDirectory=${dir//%/%%}" "$units/tempra-check.service" ||
    fail "WorkingDirectory: $(grep ^WorkingDirectory "$units/tempra-check.service")"

grep -qxF "ConditionFileIsExecutable=${dir//%/%%}/Tempra" "$units/tempra-check.service" ||
    fail "ConditionFileIsExecutable: $(grep ^Condition "$units/tempra-check.service")"
grep -qxF "ExecStart=/usr/bin/env ./Tempra --timer" "$units/tempra-check.service" ||
    fail "ExecStart: $(grep ^ExecStart "$units/tempra-check.service")"

# The address-book sync before the check, only where the folder has an
# account and the program is there.
pre="$(sed -n 's/^ExecStartPre=-//p' "$units/tempra-check.service")"
[ -n "$pre" ] || fail "no sync before the check"
printf '#!/bin/sh\necho "$*" >>sync.log\n' >"$dir/tempra-exchange"
chmod +x "$dir/tempra-exchange"
(cd "$dir" && eval "$pre") && fail "a sync ran in a folder without an account"
[ ! -e "$dir/sync.log" ] || fail "a sync ran in a folder without an account"
: >"$dir/Tempra_accounts.ini"
(cd "$dir" && eval "$pre") || fail "the sync before the check did not run"
[ "$(cat "$dir/sync.log")" = "sync" ] || fail "the sync ran as: $(cat "$dir/sync.log")"
rm -f "$dir/tempra-exchange" "$dir/sync.log" "$dir/Tempra_accounts.ini"

# verify loads the units as the user manager would: specifiers, quoting, the
# programs named, the timer's calendar.
mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
if ! out="$(XDG_RUNTIME_DIR="$scratch/runtime" systemd-analyze --user verify \
    "$units/tempra-check.timer" "$units/tempra-check.service" 2>&1)"; then
    fail "systemd-analyze verify: $out"
fi
[ -z "$out" ] || fail "systemd-analyze verify says: $out"

# What the service runs: the log-on check in the folder, in the timer's mode.
(cd "$dir" && env ./Tempra --timer) || fail "the folder's Tempra did not run through env"

finish
