#!/usr/bin/env bash
# Runs inside Xvfb as the test user: starts the system menu entry as a
# desktop would, waits for the window "Ежедневник", says which program shows
# it and from where, and ends the planner.
set -u
entry="$1"
if command -v gio >/dev/null; then
    gio launch "$entry" >"$HOME/starter.log" 2>&1 || echo "gio launch failed"
else
    exec_line="$(sed -n 's/^Exec=//p' "$entry")"
    sh -c "$exec_line" >"$HOME/starter.log" 2>&1 &
fi
window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Ежедневник$' | head -n 1)"
if [ -z "$window" ]; then
    echo "no window"
    cat "$HOME/starter.log"
    exit 1
fi
pid="$(xdotool getwindowpid "$window")"
echo "planner args: $(tr '\0' ' ' </proc/"$pid"/cmdline)"
echo "planner cwd: $(readlink /proc/"$pid"/cwd)"
kill "$pid"
# Gone before the caller looks at the folder or upgrades the package.
timeout 30 tail --pid="$pid" -f /dev/null
cat "$HOME/starter.log"
