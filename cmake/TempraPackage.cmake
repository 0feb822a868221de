# The Debian package (cpack in a Release build folder, as scripts/install
# configures it: -DCMAKE_BUILD_TYPE=Release -DTEMPRA_BUILD_TESTS=OFF).
#
# The planner keeps its data beside its programs, so the package holds no
# planner folder: it holds the source of each user's folder and a starter,
# /usr/bin/tempra, behind the menu entry "Ежедневник". The starter lays out
# $XDG_DATA_HOME/tempra on first use and refreshes its programs after an
# upgrade. Nothing of the package runs at log-on: only the user's own
# autostart entry and timer, written at that first start.
#
#   PREFIX/bin/tempra                     the starter
#   PREFIX/bin/tempra-{agenda,exchange}   the console programs on the user's folder
#   PREFIX/lib/tempra/folder/             the programs of a user's folder
#   PREFIX/lib/tempra/                    the starter's tools and the version stamp
#   PREFIX/share/tempra/folder/           pictures and help of a user's folder
#   PREFIX/share/tempra/{desktop,systemd} templates of the user's entries
#
# The files are the component tempra-package, which a plain install leaves
# out; the stamp, the changelog and the compressed manual pages are made on
# the staged files (TempraPackageStage.cmake), where the version that cpack
# was given is known.

set(TEMPRA_PACKAGE_PREFIX "/usr" CACHE PATH "Where the package installs")
set(TEMPRA_PACKAGE_MAINTAINER "Tempra maintainers <maintainers@tempra.invalid>"
    CACHE STRING "The package's Maintainer field")
set(_pkg tempra-package)
set(_pkg_lib lib/tempra)
set(_pkg_share share/tempra)

foreach(_tempra_program IN LISTS TEMPRA_FOLDER_PROGRAMS)
    if(TARGET ${_tempra_program})
        install(TARGETS ${_tempra_program} RUNTIME DESTINATION ${_pkg_lib}/folder
            COMPONENT ${_pkg} EXCLUDE_FROM_ALL)
    endif()
endforeach()
install(TARGETS tempra-init-folder RUNTIME DESTINATION ${_pkg_lib} COMPONENT ${_pkg} EXCLUDE_FROM_ALL)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/tempra-user-entries
    DESTINATION ${_pkg_lib} COMPONENT ${_pkg} EXCLUDE_FROM_ALL)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/uninstall DESTINATION ${_pkg_lib}
    RENAME tempra-uninstall COMPONENT ${_pkg} EXCLUDE_FROM_ALL)

install(FILES
    ${PROJECT_SOURCE_DIR}/data/heart24.bmp
    ${PROJECT_SOURCE_DIR}/data/cookie24.bmp
    ${PROJECT_SOURCE_DIR}/data/repeate.bmp
    DESTINATION ${_pkg_share}/folder COMPONENT ${_pkg} EXCLUDE_FROM_ALL)
install(FILES ${_tempra_help_sources} DESTINATION ${_pkg_share}/folder/help
    COMPONENT ${_pkg} EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/tempra-autostart.desktop.in
    DESTINATION ${_pkg_share}/desktop COMPONENT ${_pkg} EXCLUDE_FROM_ALL)
install(FILES
    ${PROJECT_SOURCE_DIR}/data/systemd/tempra-check.service.in
    ${PROJECT_SOURCE_DIR}/data/systemd/tempra-check.timer
    DESTINATION ${_pkg_share}/systemd COMPONENT ${_pkg} EXCLUDE_FROM_ALL)

set(TEMPRA_PACKAGE_LIB "${TEMPRA_PACKAGE_PREFIX}/${_pkg_lib}")
set(TEMPRA_PACKAGE_SHARE "${TEMPRA_PACKAGE_PREFIX}/${_pkg_share}")
set(TEMPRA_PACKAGE_BIN "${TEMPRA_PACKAGE_PREFIX}/bin")
configure_file(${PROJECT_SOURCE_DIR}/packaging/tempra.in ${CMAKE_BINARY_DIR}/packaging/tempra @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/tempra DESTINATION bin COMPONENT ${_pkg} EXCLUDE_FROM_ALL)
# The console programs as commands on the PATH, working on the user's folder.
foreach(TEMPRA_COMMAND IN ITEMS tempra-agenda tempra-exchange)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/tempra-command.in
        ${CMAKE_BINARY_DIR}/packaging/${TEMPRA_COMMAND} @ONLY)
    install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/${TEMPRA_COMMAND} DESTINATION bin
        COMPONENT ${_pkg} EXCLUDE_FROM_ALL)
endforeach()

# The system's menu entry is the user's one without a folder: the starter
# finds the folder itself.
file(READ ${PROJECT_SOURCE_DIR}/data/desktop/tempra.desktop.in _tempra_entry)
string(REGEX REPLACE "\nPath=[^\n]*" "" _tempra_entry "${_tempra_entry}")
set(TEMPRA_EXEC_EDIT tempra)
string(CONFIGURE "${_tempra_entry}" _tempra_entry @ONLY)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/packaging/tempra.desktop CONTENT "${_tempra_entry}")
install(FILES ${CMAKE_BINARY_DIR}/packaging/tempra.desktop DESTINATION share/applications
    COMPONENT ${_pkg} EXCLUDE_FROM_ALL)
foreach(_size IN LISTS TEMPRA_ICON_SIZES)
    install(FILES ${PROJECT_SOURCE_DIR}/planner/images/tempra-${_size}.png
        DESTINATION share/icons/hicolor/${_size}x${_size}/apps RENAME tempra.png
        COMPONENT ${_pkg} EXCLUDE_FROM_ALL)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tempra.1 ${PROJECT_SOURCE_DIR}/cli/tempra-agenda.1
    ${PROJECT_SOURCE_DIR}/cli/tempra-exchange.1
    DESTINATION share/man/man1 COMPONENT ${_pkg} EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/tempra
    COMPONENT ${_pkg} EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides
    RENAME tempra COMPONENT ${_pkg} EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tempra)
set(CPACK_PACKAGE_VENDOR "Tempra")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reminder of birthdays and tasks (Russian interface)")
set(CPACK_PACKAGING_INSTALL_PREFIX ${TEMPRA_PACKAGE_PREFIX})
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Tempra;${_pkg};/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/TempraPackageStage.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TEMPRA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are laid out for Tahoma and Arial: these carry fonts with
# their metrics. A Wayland session without X needs Qt's Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation2, qt6-wayland")
# The removal says what stays in the users' folders and how each user
# removes theirs.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tempra (\"Ежедневник\") reminds of birthdays (days left and age) and of
tasks (days left, date and time) when the user logs on, and once a day in
long sessions. On a day with nothing due it shows nothing.
.
The menu entry lays out the planner's folder in ~/.local/share/tempra at
the first start: the programs, the help, empty lists and the user's log-on
entry. Nothing runs at log-on before that. An upgrade refreshes the
programs of each folder at its user's next start and never touches the
birthdays and tasks kept there.")
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
