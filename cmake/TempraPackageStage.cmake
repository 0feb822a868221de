# Runs in cpack on the staged package (CPACK_PRE_BUILD_SCRIPTS), where the
# version cpack was given is known: the version stamp the starter compares,
# the changelog, and the manual pages compressed as Debian wants them.
set(_root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${_root}/lib/tempra/folder")
    message(FATAL_ERROR "No staged package in ${_root}")
endif()

# The stamp changes with the version and with the programs' bytes, so a
# rebuilt package of the same version refreshes the users' folders too.
file(GLOB _programs "${_root}/lib/tempra/folder/*")
list(SORT _programs)
set(_digests "")
foreach(_p IN LISTS _programs)
    file(SHA256 "${_p}" _d)
    string(APPEND _digests "${_d}\n")
endforeach()
string(SHA256 _digest "${_digests}")
string(SUBSTRING "${_digest}" 0 12 _digest)
file(WRITE "${_root}/lib/tempra/version" "${CPACK_PACKAGE_VERSION} ${_digest}\n")

find_program(_gzip gzip REQUIRED)
string(TIMESTAMP _date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${_root}/share/doc/tempra/changelog"
"tempra (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  * Built from the Tempra sources with CPack.

 -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${_date}
")
file(GLOB _pages "${_root}/share/man/man1/*.1")
foreach(_f IN LISTS _pages ITEMS "${_root}/share/doc/tempra/changelog")
    execute_process(COMMAND "${_gzip}" -9nf "${_f}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
