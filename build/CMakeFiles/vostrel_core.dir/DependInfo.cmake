
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/console/console.cpp" "CMakeFiles/vostrel_core.dir/console/console.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/console/console.cpp.o.d"
  "/work/main/console/cp437.cpp" "CMakeFiles/vostrel_core.dir/console/cp437.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/console/cp437.cpp.o.d"
  "/work/main/console/keys.cpp" "CMakeFiles/vostrel_core.dir/console/keys.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/console/keys.cpp.o.d"
  "/work/main/console/line_input.cpp" "CMakeFiles/vostrel_core.dir/console/line_input.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/console/line_input.cpp.o.d"
  "/work/main/console/number_text.cpp" "CMakeFiles/vostrel_core.dir/console/number_text.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/console/number_text.cpp.o.d"
  "/work/main/console/plain_backend.cpp" "CMakeFiles/vostrel_core.dir/console/plain_backend.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/console/plain_backend.cpp.o.d"
  "/work/main/console/screen.cpp" "CMakeFiles/vostrel_core.dir/console/screen.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/console/screen.cpp.o.d"
  "/work/main/console/scripted_backend.cpp" "CMakeFiles/vostrel_core.dir/console/scripted_backend.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/console/scripted_backend.cpp.o.d"
  "/work/main/console/terminal_backend.cpp" "CMakeFiles/vostrel_core.dir/console/terminal_backend.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/console/terminal_backend.cpp.o.d"
  "/work/main/files/byte_file.cpp" "CMakeFiles/vostrel_core.dir/files/byte_file.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/files/byte_file.cpp.o.d"
  "/work/main/files/command_line.cpp" "CMakeFiles/vostrel_core.dir/files/command_line.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/files/command_line.cpp.o.d"
  "/work/main/files/file_failure.cpp" "CMakeFiles/vostrel_core.dir/files/file_failure.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/files/file_failure.cpp.o.d"
  "/work/main/files/game_directory.cpp" "CMakeFiles/vostrel_core.dir/files/game_directory.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/files/game_directory.cpp.o.d"
  "/work/main/files/io.cpp" "CMakeFiles/vostrel_core.dir/files/io.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/files/io.cpp.o.d"
  "/work/main/files/safe_save.cpp" "CMakeFiles/vostrel_core.dir/files/safe_save.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/files/safe_save.cpp.o.d"
  "/work/main/race_names/race_names.cpp" "CMakeFiles/vostrel_core.dir/race_names/race_names.cpp.o" "gcc" "CMakeFiles/vostrel_core.dir/race_names/race_names.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
