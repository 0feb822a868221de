#!/usr/bin/env bash
# A Wayland session without X: weston (headless) on a socket of its own, no
# DISPLAY. A window opens natively, the planner starts and stays up; a
# socket a compositor left behind gives the one-line message, never Qt's
# abort.
BUILD="$1"
. "$(dirname "$0")/common.sh"

command -v weston >/dev/null || { echo "weston missing (scripts/deps installs it)"; exit $SKIP; }
probe="$BUILD/tests/platform/wayland_probe"
[ -x "$probe" ] || { echo "no $probe: build the tests first"; exit 1; }

runtime="$scratch/runtime"
mkdir -p "$runtime" && chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
unset QT_QPA_PLATFORM
weston --backend=headless-backend.so --socket=wayland-tempra --idle-time=0 >"$scratch/weston.log" 2>&1 &
weston_pid=$!
trap 'kill $weston_pid 2>/dev/null; wait $weston_pid 2>/dev/null; chmod -R u+w "$scratch" 2>/dev/null; rm -rf -- "$scratch"' EXIT
for _ in $(seq 100); do [ -S "$runtime/wayland-tempra" ] && break; sleep 0.1; done
[ -S "$runtime/wayland-tempra" ] || { cat "$scratch/weston.log" >&2; fail "weston did not start"; finish; }

echo "== a window on Wayland alone"
out="$(WAYLAND_DISPLAY=wayland-tempra "$probe" 2>&1)" || fail "no window on Wayland alone: $out"
grep -qx 'platform: wayland' <<<"$out" || fail "not on Wayland's platform: $out"

echo "== the planner on Wayland alone"
dir="$scratch/folder"
install_folder "$dir" || { cat "$scratch/install.log" >&2; fail "install failed"; finish; }
(cd "$dir" && WAYLAND_DISPLAY=wayland-tempra exec ./Tempra edit) >"$scratch/planner.log" 2>&1 &
planner=$!
sleep 3
if kill -0 "$planner" 2>/dev/null; then
    pkill -P "$planner" 2>/dev/null || true
    kill "$planner" 2>/dev/null || true
    wait "$planner" 2>/dev/null || true
else
    rc=0
    wait "$planner" || rc=$?
    fail "the planner ended with $rc on Wayland alone: $(cat "$scratch/planner.log")"
fi
! grep -qi 'platform plugin\|Аварийный' "$scratch/planner.log" || fail "the planner said: $(cat "$scratch/planner.log")"

echo "== a socket left behind: one line, no abort"
python3 -c 'import socket,sys; s=socket.socket(socket.AF_UNIX); s.bind(sys.argv[1])' "$runtime/wayland-left"
rc=0
out="$(cd "$dir" && WAYLAND_DISPLAY=wayland-left ./Tempra edit 2>&1)" || rc=$?
[ "$rc" = 1 ] && [ "$(wc -l <<<"$out")" = 1 ] && grep -qF 'нет дисплея' <<<"$out" ||
    fail "a dead Wayland socket: exit $rc, said: $out"

finish
