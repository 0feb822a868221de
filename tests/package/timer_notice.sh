#!/usr/bin/env bash
# Runs as the test user inside Xvfb and a private session bus, on a folder
# with something due today: the daily timer's run as its service runs it,
# first with a mock notification service (python3-dbusmock's
# notification_daemon), whose "Открыть" is pressed, then with none. Says what
# it saw; the caller judges.
set -u
dir="$1"

on_service() {
    gdbus call --session --dest org.freedesktop.Notifications \
        --object-path /org/freedesktop/Notifications --method "$@"
}

# timer_run: the service's command, which must end without waiting for the user.
timer_run() {
    (cd "$dir" && timeout 30 env ./Tempra --timer) || echo "Tempra --timer exited $?"
}

# window: waits for the planner's window, says how it was started, ends it.
window() {
    local w pid
    w="$(timeout 60 xdotool search --sync --onlyvisible --name '^Ежедневник$' | head -n 1)"
    if [ -z "$w" ]; then
        echo "no window"
        return
    fi
    pid="$(xdotool getwindowpid "$w")"
    echo "window args: $(tr '\0' ' ' </proc/"$pid"/cmdline)"
    kill "$pid"
    timeout 30 tail --pid="$pid" -f /dev/null
}

/usr/bin/python3 -m dbusmock --template notification_daemon \
    -p '{"capabilities": "body body-markup actions"}' >"$HOME/mock.log" 2>&1 &
mock=$!
for _ in $(seq 100); do
    on_service org.freedesktop.Notifications.GetCapabilities >/dev/null 2>&1 && break
    sleep 0.1
done
timer_run
calls="([],)"
for _ in $(seq 200); do
    calls="$(on_service org.freedesktop.DBus.Mock.GetMethodCalls Notify)"
    [ "$calls" = "([],)" ] || break
    sleep 0.1
done
echo "notify: $calls"
on_service org.freedesktop.DBus.Mock.EmitSignal org.freedesktop.Notifications ActionInvoked us \
    "[<uint32 1>, <'open'>]" >/dev/null
window
kill "$mock"
wait "$mock"

echo "== no notification service"
timer_run
window
