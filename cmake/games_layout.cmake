# Run by CPack on the staged files of the Debian package: a package of the
# games section keeps its programs in /usr/games, and none in /usr/bin; they
# lose the sections Debian's own packages are stripped of too.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
file(GLOB programs "${staged}/bin/*")
if(programs)
  find_program(STRIP strip REQUIRED)
  file(MAKE_DIRECTORY "${staged}/games")
  foreach(program ${programs})
    get_filename_component(name ${program} NAME)
    execute_process(COMMAND ${STRIP} --remove-section=.comment --remove-section=.note ${program}
                    COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME ${program} "${staged}/games/${name}")
  endforeach()
  file(REMOVE_RECURSE "${staged}/bin")
endif()
