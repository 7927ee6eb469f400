# A layer is a library of one folder. Its include root holds that folder
# alone (as a link), so a source file sees the headers of its own layer and
# of the layers it links, and an include from any other layer fails the build.
function(vostrel_layer target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
    vostrel_set_options(${target})
    vostrel_harden(${target})
  endif()
endfunction()
