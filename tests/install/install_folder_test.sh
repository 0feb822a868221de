#!/usr/bin/env bash
# cmake --install lays out the planner's folder: programs, pictures, help,
# the manual page, Edit_Tempra.Ini; fresh data (written by tempra-init-folder
# with the planner's routines) only for a new folder; refuses bad folders.
BUILD="$1" SOURCE="$2" PROGRAMS="$3"
. "$(dirname "$0")/common.sh"

# A folder name with a space and Cyrillic letters, as a Russian user may pick.
dir="$scratch/Дом планер"
install_folder "$dir" || { cat "$scratch/install.log" >&2; fail "install into $dir failed"; finish; }

for p in ${PROGRAMS//;/ }; do
    [ -x "$dir/$p" ] || fail "program $p not installed"
done
for f in heart24.bmp cookie24.bmp repeate.bmp; do expect_same "$SOURCE/data/$f" "$dir/$f"; done
help_files="$(sed -n '/set(TEMPRA_HELP_FILES/,/)/{/^ *[A-Za-z0-9_.]* *$/p}' "$SOURCE/help/HelpFiles.cmake")"
[ -n "$help_files" ] || fail "no help files listed in help/HelpFiles.cmake"
for f in $help_files; do expect_same "$SOURCE/help/$f" "$dir/help/$f"; done
[ "$(ls "$dir/help" | wc -l)" = "$(echo "$help_files" | wc -w)" ] || fail "help/ holds other files: $(ls "$dir/help")"
case ";$PROGRAMS;" in *";tempra-agenda;"*) expect_same "$SOURCE/cli/tempra-agenda.1" "$dir/man/man1/tempra-agenda.1" ;; esac

# The launcher's first line: the planner's full path in Windows-1251, CR LF.
# "Дом планер" in Windows-1251 is C4 EE EC 20 EF EB E0 ED E5 F0.
expect_bytes "$dir/Edit_Tempra.Ini" '%s/\xc4\xee\xec \xef\xeb\xe0\xed\xe5\xf0/Tempra\r\n' "$scratch"

# A new folder gets the planner's empty data files and default settings, and
# no .Old copies (those would make Setupnote ask about an earlier install).
cmp -s "$dir/HolyDay.Dat" <(head -c 67000 /dev/zero) || fail "HolyDay.Dat is not 67000 zero bytes"
cmp -s "$dir/Job.Dat" <(head -c 132000 /dev/zero) || fail "Job.Dat is not 132000 zero bytes"
cmp -s "$dir/JobRep.Dat" <(for _ in $(seq 500); do printf '\000\001'; done) ||
    fail "JobRep.Dat is not 500 records 00 01"
cmp -s "$dir/HolyDayGlyph.Dat" <(for _ in $(seq 500); do printf 'None\r\n'; done) ||
    fail "HolyDayGlyph.Dat is not 500 lines None"
for f in HolyDay Job JobRep HolyDayGlyph; do expect_absent "$dir/$f.Old"; done
expect_bytes "$dir/Tempra_121207.ini" \
    'INTERVALH=30\r\nINTERVALJ=30\r\nFLASHH=FALSE\r\nFLASHJ=FALSE\r\nVISIBLEH=FALSE\r\nVISIBLEJ=FALSE\r\n'

# Installing again over the user's data touches none of it.
printf 'user data' >"$dir/HolyDay.Dat"
printf 'old copy' >"$dir/Job.Old"
printf 'INTERVALH=7\r\n' >"$dir/Tempra_121207.ini"
install_folder "$dir" || fail "second install failed"
expect_bytes "$dir/HolyDay.Dat" 'user data'
expect_bytes "$dir/Job.Old" 'old copy'
expect_bytes "$dir/Tempra_121207.ini" 'INTERVALH=7\r\n'
[ "$(stat -c %s "$dir/Job.Dat")" = 132000 ] || fail "Job.Dat changed by the second install"

# Only .Old copies of an earlier installation: no fresh .Dat files over them;
# Setupnote or the planner decides.
older="$scratch/older"
mkdir -p "$older"
printf 'old birthdays' >"$older/HolyDay.Old"
install_folder "$older" || fail "install over old copies failed"
for f in HolyDay Job JobRep HolyDayGlyph; do expect_absent "$older/$f.Dat"; done
expect_bytes "$older/HolyDay.Old" 'old birthdays'

# Staged install: files under DESTDIR, the Ini names the final place.
DESTDIR="$scratch/stage" install_folder /opt/tempra || fail "staged install failed"
expect_bytes "$scratch/stage/opt/tempra/Edit_Tempra.Ini" '/opt/tempra/Tempra\r\n'
expect_absent /opt/tempra/Edit_Tempra.Ini

# Any folder name the system takes works. Edit_Tempra.Ini keeps a path that
# Windows-1251 cannot hold in the system's own bytes (UTF-8).
for name in "müller" "café" "дела 🎂" "漢字"; do
    d="$scratch/$name"
    install_folder "$d" || { fail "install into $d failed: $(cat "$scratch/install.log")"; continue; }
    expect_bytes "$d/Edit_Tempra.Ini" '%s/Tempra\r\n' "$d"
    [ "$(stat -c %s "$d/HolyDay.Dat")" = 67000 ] || fail "$d: no fresh HolyDay.Dat"
    expect_file "$d/Tempra_121207.ini"
done

# Refused folders: nothing is created, the message says why.
if install_folder "$scratch/line"$'\n'"break"; then
    fail "a folder name with a line break was accepted"
fi
grep -q "line break" "$scratch/install.log" || fail "no reason given for the line break: $(cat "$scratch/install.log")"
expect_absent "$scratch/line"$'\n'"break"

if [ "$(id -u)" -ne 0 ]; then
    mkdir -p "$scratch/locked"
    chmod 555 "$scratch/locked"
    if install_folder "$scratch/locked/Tempra"; then
        fail "a folder the user cannot write was accepted"
    fi
    grep -q "cannot be created\|cannot write" "$scratch/install.log" ||
        fail "no clear reason for the unwritable folder: $(cat "$scratch/install.log")"
else
    echo "note: running as root, the unwritable-folder case is not checked"
fi

finish
