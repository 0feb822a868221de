# The programs that live in a planner's folder, in one list: the install, the
# package and the tests take it from here. Shell scripts read the copy that
# is written into the build folder.
set(TEMPRA_FOLDER_PROGRAMS Tempra tempra-window tempra-notify Edit_Tempra Setupnote tempra-agenda tempra-exchange)
list(JOIN TEMPRA_FOLDER_PROGRAMS "\n" _tempra_programs_text)
file(WRITE ${CMAKE_BINARY_DIR}/tempra-programs.txt "${_tempra_programs_text}\n")
