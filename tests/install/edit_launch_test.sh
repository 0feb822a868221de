#!/usr/bin/env bash
# A fresh installation, no reminder due: Edit_Tempra, started from the
# planner's folder as its menu entry does, brings up the planner's main
# window in edit mode on a virtual display, as a person would see it.
BUILD="$1" SOURCE="$2" PROGRAMS="$3"
. "$(dirname "$0")/common.sh"

for p in Tempra Edit_Tempra; do
    case ";$PROGRAMS;" in *";$p;"*) ;; *) echo "$p is not built yet"; exit $SKIP ;; esac
done
for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit $SKIP; }
done

dir="$scratch/Планер"
install_folder "$dir" || { cat "$scratch/install.log" >&2; fail "install failed"; finish; }

cat >"$scratch/run" <<'INNER'
#!/usr/bin/env bash
set -u
cd "$1"
./Edit_Tempra
echo "launcher exit $?"
window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Ежедневник$' | head -n 1)"
if [ -z "$window" ]; then
    echo "no main window"
    exit 0
fi
pid="$(xdotool getwindowpid "$window")"
command -v xprop >/dev/null && echo "planner $(xprop -id "$window" WM_CLASS)"
echo "planner args: $(tr '\0' ' ' </proc/"$pid"/cmdline)"
echo "planner cwd: $(readlink /proc/"$pid"/cwd)"
kill "$pid"
INNER
chmod +x "$scratch/run"
# xvfb-run -a races with other servers started at the same moment (the
# suite runs tests side by side): start its search at a number of our own.
xvfb-run -a -n $((200 + $$ % 700)) -s "-screen 0 1024x768x24" "$scratch/run" "$dir" >"$scratch/out" 2>&1 ||
    fail "the run under Xvfb failed: $(cat "$scratch/out")"
cat "$scratch/out"
grep -qx "launcher exit 0" "$scratch/out" || fail "Edit_Tempra did not end with exit code 0"
# Tempra hands over to tempra-window in the same process when it shows windows.
grep -qE "^planner args: $dir/(Tempra|tempra-window) edit $" "$scratch/out" ||
    fail "the planner was not started with \"edit\""
grep -qx "planner cwd: $dir" "$scratch/out" || fail "the planner does not run in its folder"
# Docks match the window to the menu entry by its class.
class="$(sed -n 's/^StartupWMClass=//p' "$SOURCE/data/desktop/tempra.desktop.in")"
if command -v xprop >/dev/null; then
    grep -q "^planner WM_CLASS(STRING) = .*\"$class\"" "$scratch/out" ||
        fail "the window's class is not StartupWMClass=$class: $(grep WM_CLASS "$scratch/out")"
fi

finish
