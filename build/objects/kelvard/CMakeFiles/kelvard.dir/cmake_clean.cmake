file(REMOVE_RECURSE
  "../../kelvard"
  "../../kelvard.pdb"
  "CMakeFiles/kelvard.dir/main.cpp.o"
  "CMakeFiles/kelvard.dir/main.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelvard.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
