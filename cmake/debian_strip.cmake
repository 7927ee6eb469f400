# Run by CPack on the staged files of the Debian package: the programs lose
# the sections Debian's own packages are stripped of too.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
find_program(STRIP strip REQUIRED)
foreach(program ${programs})
  execute_process(COMMAND ${STRIP} --remove-section=.comment --remove-section=.note ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
