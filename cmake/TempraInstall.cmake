# Installation on Linux.
#
# The planner keeps its data files, its settings and its help in its own
# folder, and the launcher finds it through "Edit_Tempra.Ini" in that folder,
# so the install prefix is that folder itself, and it must be one the user
# can write (by default ~/.local/share/tempra):
#
#   cmake --install build --prefix FOLDER
#       lays out FOLDER: the programs, the row pictures, help/, Edit_Tempra.Ini
#       naming FOLDER/Tempra, and, for a new folder, empty data files and the
#       default settings. Existing data and settings are never touched.
#   cmake --install build --prefix FOLDER --component tempra-desktop
#       the autostart entry, the menu entries and the icon for FOLDER, in the
#       user's XDG folders ($XDG_CONFIG_HOME, $XDG_DATA_HOME or their defaults
#       under $HOME). Not part of a plain install, so that trying the programs
#       in a scratch folder does not put them into the user's log-on.
#
# scripts/install does both, then runs Setupnote in the folder.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local/share/tempra"
        CACHE PATH "The planner's folder (programs and data live together)" FORCE)
endif()

find_program(TEMPRA_ICONV iconv)
if(NOT TEMPRA_ICONV)
    message(WARNING "iconv not found: installing will fail (Edit_Tempra.Ini is Windows-1251)")
endif()

set(TEMPRA_ICON_SIZES 16 32 48 64 128 256)

# Routines shared by the install steps. Install code of one component cannot
# see that of another, so they live in a file that each step includes.
set(_tempra_helpers "${CMAKE_BINARY_DIR}/TempraInstallHelpers.cmake")
set(_tempra_helpers_text [=[
set(TEMPRA_ICONV "@TEMPRA_ICONV@")
set(TEMPRA_SOURCE_DIR "@PROJECT_SOURCE_DIR@")
# Scratch files of this run; its own folder, as installs may run side by side.
string(RANDOM LENGTH 12 _tempra_run)
set(TEMPRA_WORK_DIR "@CMAKE_BINARY_DIR@/tempra-install/${_tempra_run}")
set(TEMPRA_ICON_SIZES @TEMPRA_ICON_SIZES@)

# The planner's folder: the install prefix as an absolute path.
function(tempra_folder out)
    get_filename_component(dir "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
    string(REGEX REPLACE "(.)/+$" "\\1" dir "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# The bytes of a text in Windows-1251, written to a file; fails when the text
# has a character that code page lacks.
function(tempra_write_cp1251 text file ok)
    file(MAKE_DIRECTORY "${TEMPRA_WORK_DIR}")
    file(WRITE "${TEMPRA_WORK_DIR}/utf8.txt" "${text}")
    execute_process(COMMAND "${TEMPRA_ICONV}" -f UTF-8 -t WINDOWS-1251
        INPUT_FILE "${TEMPRA_WORK_DIR}/utf8.txt" OUTPUT_FILE "${file}"
        RESULT_VARIABLE rc ERROR_QUIET)
    if(rc EQUAL 0)
        set(${ok} TRUE PARENT_SCOPE)
    else()
        set(${ok} FALSE PARENT_SCOPE)
    endif()
endfunction()

# Stops the install, before anything is copied, when the folder cannot serve.
function(tempra_check_folder dir)
    set(why "")
    set(advice "choose a folder whose name has Latin or Cyrillic letters only")
    if(dir MATCHES "[\r\n]")
        set(why "its name contains a line break")
    else()
        tempra_write_cp1251("${dir}" "${TEMPRA_WORK_DIR}/probe.txt" ok)
        if(NOT ok)
            set(why "its name has characters that Windows-1251 cannot hold, so the launcher could not find the planner through Edit_Tempra.Ini")
        endif()
    endif()
    if(why STREQUAL "")
        set(advice "the planner keeps its data files in its own folder, so install it into a folder of your own (the default is ~/.local/share/tempra)")
        set(target "$ENV{DESTDIR}${dir}")
        execute_process(COMMAND "${CMAKE_COMMAND}" -E make_directory "${target}"
            RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
        if(NOT rc EQUAL 0)
            set(why "the folder cannot be created")
        else()
            execute_process(COMMAND "${CMAKE_COMMAND}" -E touch "${target}/.tempra-write-test"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
            file(REMOVE "${target}/.tempra-write-test")
            if(NOT rc EQUAL 0)
                set(why "you cannot write to it")
            endif()
        endif()
    endif()
    if(NOT why STREQUAL "")
        file(REMOVE_RECURSE "${TEMPRA_WORK_DIR}")
        message(FATAL_ERROR "Cannot install Tempra into \"${dir}\": ${why}; ${advice}.")
    endif()
endfunction()

# A value for the Exec key: the program's path quoted by the rules of the
# desktop entry format (first the command line's quoting, then the string's).
function(tempra_exec_value program out)
    string(REPLACE "\\" "\\\\" q "${program}")
    string(REPLACE "\"" "\\\"" q "${q}")
    string(REPLACE "`" "\\`" q "${q}")
    string(REPLACE "$" "\\$" q "${q}")
    string(REPLACE "\\" "\\\\" q "${q}")
    string(REPLACE "%" "%%" q "${q}")
    set(${out} "\"${q}\"" PARENT_SCOPE)
endfunction()

function(tempra_string_value text out)
    string(REPLACE "\\" "\\\\" v "${text}")
    if(v MATCHES "^ ")
        string(REGEX REPLACE "^ " "\\\\s" v "${v}")
    endif()
    set(${out} "${v}" PARENT_SCOPE)
endfunction()
]=])
file(CONFIGURE OUTPUT "${_tempra_helpers}" CONTENT "${_tempra_helpers_text}" @ONLY)

# --- the planner's folder (component tempra) --------------------------------

install(CODE "include(\"${_tempra_helpers}\")
tempra_folder(_tempra_dir)
tempra_check_folder(\"\${_tempra_dir}\")
file(REMOVE_RECURSE \"\${TEMPRA_WORK_DIR}\")" COMPONENT tempra)

foreach(_tempra_program IN ITEMS Tempra tempra-window Edit_Tempra Setupnote tempra-agenda
                              tempra-exchange)
    if(TARGET ${_tempra_program})
        install(TARGETS ${_tempra_program} RUNTIME DESTINATION . COMPONENT tempra)
    endif()
endforeach()

install(FILES
    ${PROJECT_SOURCE_DIR}/data/heart24.bmp
    ${PROJECT_SOURCE_DIR}/data/cookie24.bmp
    ${PROJECT_SOURCE_DIR}/data/repeate.bmp
    DESTINATION . COMPONENT tempra)

include(${PROJECT_SOURCE_DIR}/help/HelpFiles.cmake)
list(TRANSFORM TEMPRA_HELP_FILES PREPEND ${PROJECT_SOURCE_DIR}/help/
    OUTPUT_VARIABLE _tempra_help_sources)
install(FILES ${_tempra_help_sources} DESTINATION help COMPONENT tempra)

set(_tempra_folder_code [=[
tempra_folder(_tempra_dir)
set(_tempra_target "$ENV{DESTDIR}${_tempra_dir}")

# The launcher reads the planner's path from the first line, in the ANSI
# code page, as the programs read every path.
message(STATUS "Writing: ${_tempra_target}/Edit_Tempra.Ini")
tempra_write_cp1251("${_tempra_dir}/Tempra\r\n" "${_tempra_target}/Edit_Tempra.Ini" _ok)
if(NOT _ok)
    message(FATAL_ERROR "Cannot write ${_tempra_target}/Edit_Tempra.Ini")
endif()
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_tempra_target}/Edit_Tempra.Ini")

# A new folder gets empty data files and the default settings, so that the
# first start at log-on does not greet the user with "file not found". Data
# of an earlier installation (any data file or .Old copy) is left alone.
set(_tempra_data HolyDay Job JobRep HolyDayGlyph)
set(_tempra_found FALSE)
foreach(_f IN LISTS _tempra_data)
    if(EXISTS "${_tempra_target}/${_f}.Dat" OR EXISTS "${_tempra_target}/${_f}.Old")
        set(_tempra_found TRUE)
    endif()
endforeach()
if(NOT _tempra_found)
    message(STATUS "Creating empty data files in: ${_tempra_target}")
    execute_process(
        COMMAND sh -c [[
            set -e
            head -c 67000 /dev/zero > HolyDay.Dat
            head -c 132000 /dev/zero > Job.Dat
            i=0; while [ $i -lt 500 ]; do printf '\000\001'; i=$((i+1)); done > JobRep.Dat
            i=0; while [ $i -lt 500 ]; do printf 'None\r\n'; i=$((i+1)); done > HolyDayGlyph.Dat
        ]]
        WORKING_DIRECTORY "${_tempra_target}"
        RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "Cannot create the data files in \"${_tempra_target}\"")
    endif()
endif()
if(NOT EXISTS "${_tempra_target}/Tempra_121207.ini")
    message(STATUS "Writing the default settings: ${_tempra_target}/Tempra_121207.ini")
    file(WRITE "${_tempra_target}/Tempra_121207.ini"
        "INTERVALH=30\r\nINTERVALJ=30\r\nFLASHH=FALSE\r\nFLASHJ=FALSE\r\nVISIBLEH=FALSE\r\nVISIBLEJ=FALSE\r\n")
endif()
file(REMOVE_RECURSE "${TEMPRA_WORK_DIR}")
]=])
install(CODE "include(\"${_tempra_helpers}\")\n${_tempra_folder_code}" COMPONENT tempra)

# --- desktop integration (component tempra-desktop, asked for by name) ------

set(_tempra_desktop_code [=[
tempra_folder(_tempra_dir)
if(NOT "$ENV{XDG_CONFIG_HOME}" STREQUAL "")
    set(_tempra_config "$ENV{XDG_CONFIG_HOME}")
elseif(NOT "$ENV{HOME}" STREQUAL "")
    set(_tempra_config "$ENV{HOME}/.config")
else()
    message(FATAL_ERROR "Neither XDG_CONFIG_HOME nor HOME is set: no place for the autostart entry")
endif()
if(NOT "$ENV{XDG_DATA_HOME}" STREQUAL "")
    set(_tempra_data_home "$ENV{XDG_DATA_HOME}")
else()
    set(_tempra_data_home "$ENV{HOME}/.local/share")
endif()

tempra_exec_value("${_tempra_dir}/Tempra" TEMPRA_EXEC_PLANNER)
tempra_exec_value("${_tempra_dir}/Edit_Tempra" TEMPRA_EXEC_EDIT)
tempra_string_value("${_tempra_dir}" TEMPRA_PATH)
# Written in place (configure_file replaces a file whose text changed; an
# install that copies by time stamps could keep an entry for another folder).
foreach(_entry IN ITEMS
        "tempra-autostart.desktop.in|${_tempra_config}/autostart/tempra.desktop"
        "tempra.desktop.in|${_tempra_data_home}/applications/tempra.desktop"
        "tempra-edit.desktop.in|${_tempra_data_home}/applications/tempra-edit.desktop")
    string(REPLACE "|" ";" _entry "${_entry}")
    list(GET _entry 0 _template)
    list(GET _entry 1 _file)
    message(STATUS "Writing: $ENV{DESTDIR}${_file}")
    configure_file("${TEMPRA_SOURCE_DIR}/data/desktop/${_template}" "$ENV{DESTDIR}${_file}" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${_file}")
endforeach()
foreach(_size IN LISTS TEMPRA_ICON_SIZES)
    file(INSTALL DESTINATION "${_tempra_data_home}/icons/hicolor/${_size}x${_size}/apps"
        TYPE FILE RENAME tempra.png
        FILES "${TEMPRA_SOURCE_DIR}/planner/images/tempra-${_size}.png")
endforeach()
file(REMOVE_RECURSE "${TEMPRA_WORK_DIR}")
]=])
install(CODE "include(\"${_tempra_helpers}\")\n${_tempra_desktop_code}"
    COMPONENT tempra-desktop EXCLUDE_FROM_ALL)
