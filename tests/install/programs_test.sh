#!/usr/bin/env bash
# The programs' command lines as built: --help and --version in Russian with
# the usage and the exit codes; no display gives one line and exit 1, never
# Qt's abort; tempra-agenda's "--" and its manual page; scripts/run falls
# back to the agenda when the window cannot open.
BUILD="$1" SOURCE="$2" PROGRAMS="$3"
. "$(dirname "$0")/common.sh"

declare -A path=([Tempra]=planner/Tempra [Edit_Tempra]=launcher/Edit_Tempra
    [Setupnote]=setupnote/Setupnote [tempra-agenda]=cli/tempra-agenda)
built() { case ";$PROGRAMS;" in *";$1;"*) return 0 ;; esac; return 1; }

for p in Tempra Edit_Tempra Setupnote tempra-agenda; do
    built "$p" || { echo "note: $p is not built"; continue; }
    exe="$BUILD/${path[$p]}"
    out="$("$exe" --help 2>&1)" || fail "$p --help: exit $?"
    for part in "Использование: $p" "Коды выхода:" "  0 — " "--help" "--version"; do
        grep -qF -- "$part" <<<"$out" || fail "$p --help lacks \"$part\": $out"
    done
    out="$("$exe" --version 2>&1)" || fail "$p --version: exit $?"
    [[ "$out" =~ ^$p\ [0-9]+\.[0-9]+$ ]] || fail "$p --version: $out"
done

# No display, an unreachable one, and Wayland beside an unreachable X
# display (where X11 is the default): one line, exit 1.
for p in Tempra Edit_Tempra Setupnote; do
    built "$p" || continue
    args=()
    [ "$p" = Tempra ] && args=(edit)
    for env in "-u DISPLAY -u WAYLAND_DISPLAY" "DISPLAY=:99" "WAYLAND_DISPLAY=wayland-99 DISPLAY=:99"; do
        # shellcheck disable=SC2086
        rc=0
        (cd "$scratch" && env -u QT_QPA_PLATFORM $env "$BUILD/${path[$p]}" "${args[@]}" >"$scratch/out" 2>"$scratch/err") || rc=$?
        [ "$rc" = 1 ] || fail "$p with $env: exit $rc, expected 1"
        [ "$(cat "$scratch/err")" = "$p: нет дисплея (DISPLAY не задан или недоступен)" ] ||
            fail "$p with $env said: $(cat "$scratch/err")"
        [ ! -s "$scratch/out" ] || fail "$p with $env wrote: $(cat "$scratch/out")"
    done
done

if built tempra-agenda; then
    agenda="$BUILD/cli/tempra-agenda"
    mkdir -p "$scratch/-plans"
    cp "$SOURCE"/examples/*.Dat "$SOURCE"/examples/*.ini "$scratch/-plans/"
    out="$(cd "$scratch" && "$agenda" -- -plans 2>&1)" || fail "tempra-agenda -- -plans: $out"
    grep -q "^Сегодня" <<<"$out" || fail "tempra-agenda -- -plans printed: $out"
    out="$(cd "$scratch" && "$agenda" -plans 2>&1)" && fail "tempra-agenda -plans was read as a folder"
    grep -q -- "--" <<<"$out" || fail "the refusal of -plans does not name --: $out"
    # "--help" after "--" is a folder's name.
    out="$(cd "$scratch" && "$agenda" -- --help 2>&1)" && fail "a missing folder --help read fine"
    grep -qF -- "--help/HolyDay.Dat" <<<"$out" || fail "-- --help: $out"
    # The manual page renders without a warning.
    if command -v man >/dev/null; then
        warn="$(MANWIDTH=80 man --warnings -l "$SOURCE/cli/tempra-agenda.1" 2>&1 >/dev/null)"
        [ -z "$warn" ] || fail "man tempra-agenda warns: $warn"
        MANWIDTH=80 man -l "$SOURCE/cli/tempra-agenda.1" 2>/dev/null | grep -q "КОДЫ ВЫХОДА" ||
            fail "the manual page has no exit codes"
    fi
fi

# scripts/run with a display that cannot be reached: the planner says why,
# and the agenda of the sample folder follows.
if built Tempra && built tempra-agenda; then
    DISPLAY=:99 TEMPRA_BUILD_DIR="$BUILD" "$SOURCE/scripts/run" --no-build >"$scratch/run" 2>&1 ||
        fail "scripts/run failed: $(cat "$scratch/run")"
    grep -qF "Tempra: нет дисплея" "$scratch/run" || fail "scripts/run: no word from the planner: $(cat "$scratch/run")"
    grep -q "^Сегодня" "$scratch/run" || fail "scripts/run: no agenda: $(cat "$scratch/run")"
fi

finish
