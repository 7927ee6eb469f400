
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/kelvard/catalogue.cpp" "objects/kelvard/CMakeFiles/kelvard_lib.dir/catalogue.cpp.o" "gcc" "objects/kelvard/CMakeFiles/kelvard_lib.dir/catalogue.cpp.o.d"
  "/work/main/kelvard/edit_item.cpp" "objects/kelvard/CMakeFiles/kelvard_lib.dir/edit_item.cpp.o" "gcc" "objects/kelvard/CMakeFiles/kelvard_lib.dir/edit_item.cpp.o.d"
  "/work/main/kelvard/editor.cpp" "objects/kelvard/CMakeFiles/kelvard_lib.dir/editor.cpp.o" "gcc" "objects/kelvard/CMakeFiles/kelvard_lib.dir/editor.cpp.o.d"
  "/work/main/kelvard/host_config.cpp" "objects/kelvard/CMakeFiles/kelvard_lib.dir/host_config.cpp.o" "gcc" "objects/kelvard/CMakeFiles/kelvard_lib.dir/host_config.cpp.o.d"
  "/work/main/kelvard/page_view.cpp" "objects/kelvard/CMakeFiles/kelvard_lib.dir/page_view.cpp.o" "gcc" "objects/kelvard/CMakeFiles/kelvard_lib.dir/page_view.cpp.o.d"
  "/work/main/kelvard/report.cpp" "objects/kelvard/CMakeFiles/kelvard_lib.dir/report.cpp.o" "gcc" "objects/kelvard/CMakeFiles/kelvard_lib.dir/report.cpp.o.d"
  "/work/main/kelvard/value_text.cpp" "objects/kelvard/CMakeFiles/kelvard_lib.dir/value_text.cpp.o" "gcc" "objects/kelvard/CMakeFiles/kelvard_lib.dir/value_text.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/CMakeFiles/vostrel_core.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
