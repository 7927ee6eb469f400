file(REMOVE_RECURSE
  "CMakeFiles/kelvard_lib.dir/catalogue.cpp.o"
  "CMakeFiles/kelvard_lib.dir/catalogue.cpp.o.d"
  "CMakeFiles/kelvard_lib.dir/edit_item.cpp.o"
  "CMakeFiles/kelvard_lib.dir/edit_item.cpp.o.d"
  "CMakeFiles/kelvard_lib.dir/editor.cpp.o"
  "CMakeFiles/kelvard_lib.dir/editor.cpp.o.d"
  "CMakeFiles/kelvard_lib.dir/host_config.cpp.o"
  "CMakeFiles/kelvard_lib.dir/host_config.cpp.o.d"
  "CMakeFiles/kelvard_lib.dir/page_view.cpp.o"
  "CMakeFiles/kelvard_lib.dir/page_view.cpp.o.d"
  "CMakeFiles/kelvard_lib.dir/report.cpp.o"
  "CMakeFiles/kelvard_lib.dir/report.cpp.o.d"
  "CMakeFiles/kelvard_lib.dir/value_text.cpp.o"
  "CMakeFiles/kelvard_lib.dir/value_text.cpp.o.d"
  "libkelvard_lib.a"
  "libkelvard_lib.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelvard_lib.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
