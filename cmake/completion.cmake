# Makes a program's bash completion from its template: @OPTIONS@ becomes the
# options its --help lists from its option table ("--name", or "--name=" for
# one that takes a value); with SCRATCH (kelvard), @SETTING_NAMES@ becomes
# the setting names `kelvard --list` prints on a game made with --defaults
# in that scratch folder.
#   cmake -DPROGRAM=... -DTEMPLATE=... -DOUTPUT=... [-DSCRATCH=...] -P completion.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)
# An option's line begins "  -h, --help" or "      --get=NAME".
string(REGEX MATCHALL "\n(  -[A-Za-z], |      )--[a-z][a-z-]*=?" options "\n${help}")
list(TRANSFORM options REPLACE "^\n *(-[A-Za-z], )?" "")
list(JOIN options " " OPTIONS)
if(NOT OPTIONS)
  message(FATAL_ERROR "${PROGRAM} --help lists no options")
endif()

if(SCRATCH)
  file(REMOVE_RECURSE ${SCRATCH})
  file(MAKE_DIRECTORY ${SCRATCH})
  execute_process(COMMAND ${PROGRAM} --defaults ${SCRATCH} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${PROGRAM} --list ${SCRATCH} OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${SCRATCH})
  string(REGEX REPLACE "=[^\n]*" "" names "${listed}")
  string(STRIP "${names}" names)
  string(REPLACE "\n" " " SETTING_NAMES "${names}")
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
