#!/usr/bin/env bash
# Runs as the test user inside Xvfb, with a private session bus, on a folder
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

# A private session bus. The standard session configuration looks the user
# up, and the test user has no account: this one lets anyone connect.
cat >"$HOME/session-bus.conf" <<'EOF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>ANONYMOUS</auth>
  <allow_anonymous/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
DBUS_SESSION_BUS_ADDRESS="$(dbus-daemon --config-file="$HOME/session-bus.conf" --fork \
    --print-address=1 --print-pid=3 3>"$HOME/session-bus.pid")" || { echo "no session bus"; exit 1; }
export DBUS_SESSION_BUS_ADDRESS
trap 'kill "$(cat "$HOME/session-bus.pid")"' EXIT

/usr/bin/python3 -m dbusmock --template notification_daemon \
    -p '{"capabilities": "body body-markup actions"}' >"$HOME/mock.log" 2>&1 &
mock=$!
for _ in $(seq 100); do
    on_service org.freedesktop.Notifications.GetCapabilities >/dev/null 2>&1 && break
    sleep 0.1
done
timer_run
calls=""
for _ in $(seq 200); do
    calls="$(on_service org.freedesktop.DBus.Mock.GetMethodCalls Notify)"
    case "$calls" in *Ежедневник*) break ;; esac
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
