# Makes kelvard's bash completion: the template with the setting names that
# `kelvard --list` prints, on a game made with --defaults in a scratch folder.
#   cmake -DKELVARD=... -DTEMPLATE=... -DOUTPUT=... -DSCRATCH=... -P completion.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${KELVARD} --defaults ${SCRATCH} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${KELVARD} --list ${SCRATCH} OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${SCRATCH})
string(REGEX REPLACE "=[^\n]*" "" names "${listed}")
string(STRIP "${names}" names)
string(REPLACE "\n" " " SETTING_NAMES "${names}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
