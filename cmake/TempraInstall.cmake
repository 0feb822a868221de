# Installation on Linux.
#
# The planner keeps its data files, its settings and its help in its own
# folder, and the launcher finds it through "Edit_Tempra.Ini" in that folder,
# so the install prefix is that folder itself, and it must be one the user
# can write (by default $XDG_DATA_HOME/tempra, that is ~/.local/share/tempra):
#
#   cmake --install build --prefix FOLDER
#       lays out FOLDER: the programs, the row pictures, help/, the manual
#       page of tempra-agenda, Edit_Tempra.Ini naming FOLDER/Tempra, and, for
#       a new folder, empty data files and the default settings (written by
#       tempra-init-folder with the planner's own routines). Existing data and
#       settings are never touched.
#   cmake --install build --prefix FOLDER --component tempra-desktop
#       the autostart entry, the menu entry, the icon and the daily systemd
#       user timer for FOLDER, in the user's XDG folders ($XDG_CONFIG_HOME,
#       $XDG_DATA_HOME or their defaults under $HOME). Not part of a plain
#       install, so that trying the programs in a scratch folder does not put
#       them into the user's log-on.
#
# scripts/install does both, then runs Setupnote in the folder.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    if(DEFINED ENV{XDG_DATA_HOME} AND IS_ABSOLUTE "$ENV{XDG_DATA_HOME}")
        set(_tempra_default "$ENV{XDG_DATA_HOME}/tempra")
    elseif(DEFINED ENV{HOME})
        set(_tempra_default "$ENV{HOME}/.local/share/tempra")
    endif()
    if(DEFINED _tempra_default)
        set(CMAKE_INSTALL_PREFIX "${_tempra_default}"
            CACHE PATH "The planner's folder (programs and data live together)" FORCE)
    endif()
endif()

set(TEMPRA_ICON_SIZES 16 32 48 64 128 256)

# Routines shared by the install steps. Install code of one component cannot
# see that of another, so they live in a file that each step includes.
set(_tempra_helpers "${CMAKE_BINARY_DIR}/TempraInstallHelpers.cmake")
set(_tempra_helpers_text [=[
set(TEMPRA_SOURCE_DIR "@PROJECT_SOURCE_DIR@")

# The planner's folder: the install prefix as an absolute path.
function(tempra_folder out)
    get_filename_component(dir "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
    string(REGEX REPLACE "(.)/+$" "\\1" dir "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# Stops the install, before anything is copied, when the folder cannot serve.
# One sentence: scripts/install shows it without CMake's call stack.
function(tempra_check_folder dir)
    set(why "")
    if(dir MATCHES "[\r\n\t]")
        set(why "its name contains a line break or another control character, which neither Edit_Tempra.Ini nor a desktop entry can hold")
    else()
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
        message(FATAL_ERROR "Cannot install Tempra into \"${dir}\": ${why}.")
    endif()
endfunction()

]=])
file(CONFIGURE OUTPUT "${_tempra_helpers}" CONTENT "${_tempra_helpers_text}" @ONLY)

# --- the planner's folder (component tempra) --------------------------------

install(CODE "include(\"${_tempra_helpers}\")
tempra_folder(_tempra_dir)
tempra_check_folder(\"\${_tempra_dir}\")" COMPONENT tempra)

foreach(_tempra_program IN LISTS TEMPRA_FOLDER_PROGRAMS)
    if(TARGET ${_tempra_program})
        install(TARGETS ${_tempra_program} RUNTIME DESTINATION . COMPONENT tempra)
    endif()
endforeach()
if(TARGET tempra-agenda)
    install(FILES ${PROJECT_SOURCE_DIR}/cli/tempra-agenda.1 DESTINATION man/man1 COMPONENT tempra)
endif()

install(FILES
    ${PROJECT_SOURCE_DIR}/data/heart24.bmp
    ${PROJECT_SOURCE_DIR}/data/cookie24.bmp
    ${PROJECT_SOURCE_DIR}/data/repeate.bmp
    DESTINATION . COMPONENT tempra)

include(${PROJECT_SOURCE_DIR}/help/HelpFiles.cmake)
list(TRANSFORM TEMPRA_HELP_FILES PREPEND ${PROJECT_SOURCE_DIR}/help/
    OUTPUT_VARIABLE _tempra_help_sources)
install(FILES ${_tempra_help_sources} DESTINATION help COMPONENT tempra)

# Edit_Tempra.Ini, and for a new folder the data files and the settings, by
# the planner's own routines (packaging/init_folder_main.cpp), which replace nothing.
set(_tempra_folder_code [=[
tempra_folder(_tempra_dir)
execute_process(
    COMMAND "@_tempra_init@" --planner "${_tempra_dir}/Tempra" "$ENV{DESTDIR}${_tempra_dir}"
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
string(REGEX REPLACE "\n$" "" _out "${_out}")
string(REPLACE "\n" ";" _out "${_out}")
foreach(_line IN LISTS _out)
    message(STATUS "${_line}")
endforeach()
if(NOT _rc EQUAL 0)
    string(STRIP "${_err}" _err)
    message(FATAL_ERROR "${_err}")
endif()
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${_tempra_dir}/Edit_Tempra.Ini")
]=])
set(_tempra_init "$<TARGET_FILE:tempra-init-folder>")
string(CONFIGURE "${_tempra_folder_code}" _tempra_folder_code @ONLY)
install(CODE "include(\"${_tempra_helpers}\")\n${_tempra_folder_code}" COMPONENT tempra)

# --- desktop integration (component tempra-desktop, asked for by name) ------

# The entries are written by packaging/tempra-user-entries, which the
# package's starter runs too; its "Writing:" lines go into the manifest.
set(_tempra_desktop_code [=[
tempra_folder(_tempra_dir)
execute_process(
    COMMAND "${TEMPRA_SOURCE_DIR}/packaging/tempra-user-entries"
            --menu "${TEMPRA_SOURCE_DIR}/planner/images" "${TEMPRA_SOURCE_DIR}/data" "${_tempra_dir}"
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
string(REGEX REPLACE "\n$" "" _out "${_out}")
string(REPLACE ";" "\\;" _out "${_out}")
string(REPLACE "\n" ";" _out "${_out}")
foreach(_line IN LISTS _out)
    message(STATUS "${_line}")
    if(_line MATCHES "^Writing: (.*)$")
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_MATCH_1}")
    endif()
endforeach()
string(STRIP "${_err}" _err)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${_err}")
elseif(NOT _err STREQUAL "")
    message(WARNING "${_err}")
endif()
]=])
install(CODE "include(\"${_tempra_helpers}\")\n${_tempra_desktop_code}"
    COMPONENT tempra-desktop EXCLUDE_FROM_ALL)
