# The Debian package, made by CPack: `make package` (or cpack -G DEB in a
# build folder). Dependencies come from dpkg-shlibdeps: ncursesw and the
# shared C++ runtime.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VOSTREL_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Vostrel host tools <host-tools@vostrel.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "host tools for the Vostrel play-by-mail strategy game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Three terminal programs for the host of a game of Vostrel, the turn-based
play-by-mail strategy game of eleven races: kelvard edits the host's
configuration record and writes its text summary, quorvine edits the race
names, and tons prints the score board of tons sunk. Every setting and name
can also be listed and changed from scripts.")
# The host's administration tools: in /usr/bin, on the PATH of root and cron.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_strip.cmake)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
