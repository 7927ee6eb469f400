# The installed tree: the three programs, their man pages, their bash
# completions, and the package's copyright and changelog. GNUInstallDirs
# places them; --prefix and DESTDIR move them.
include(GNUInstallDirs)

# Installing (and CPack, which installs to make its package) never builds:
# the Makefile builds first, and a package made while the tests run must not
# rebuild what they are running.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(VOSTREL_PACKAGE_NAME vostrel-host-tools)

# Installed programs carry no symbols, whoever runs the install: the rule
# below runs first, and every later strip step of this install sees it.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS kelvard quorvine tons RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Man pages and the changelog go out gzipped without a timestamp, so the
# same sources always give the same package.
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(page kelvard quorvine tons)
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${gz}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/man/man1/${page}.1 > ${gz}
                     DEPENDS ${CMAKE_SOURCE_DIR}/man/man1/${page}.1 VERBATIM)
  list(APPEND compressed ${gz})
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${changelog}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
                   COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${changelog}
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(compressed_docs ALL DEPENDS ${compressed} ${changelog})

# The completions carry each program's options as its built --help lists
# them, and kelvard's the setting names as the built kelvard lists them.
set(completions ${CMAKE_BINARY_DIR}/completions)
set(completion_files)
foreach(program kelvard quorvine tons)
  set(setting_names)
  if(program STREQUAL "kelvard")
    set(setting_names -DSCRATCH=${CMAKE_BINARY_DIR}/completion-game)
  endif()
  add_custom_command(OUTPUT ${completions}/${program}
                     COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
                             -DTEMPLATE=${CMAKE_SOURCE_DIR}/completions/${program}.in -DOUTPUT=${completions}/${program}
                             ${setting_names} -P ${CMAKE_SOURCE_DIR}/cmake/completion.cmake
                     DEPENDS ${program} ${CMAKE_SOURCE_DIR}/completions/${program}.in
                             ${CMAKE_SOURCE_DIR}/cmake/completion.cmake
                     VERBATIM)
  list(APPEND completion_files ${completions}/${program})
endforeach()
add_custom_target(completions ALL DEPENDS ${completion_files})
install(FILES ${completion_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

set(docdir ${CMAKE_INSTALL_DATADIR}/doc/${VOSTREL_PACKAGE_NAME})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog} DESTINATION ${docdir})

# Everything the rules above install, built by `make demo` and `make install`
# as one target (one progress count), so that `cmake --install` works from
# any build the Makefile made.
add_custom_target(installable)
add_dependencies(installable kelvard quorvine tons compressed_docs completions)
