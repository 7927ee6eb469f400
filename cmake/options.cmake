# Warnings and sanitizers, applied to every target of the project in one place.
function(vostrel_set_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion)
  if(VOSTREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(VOSTREL_FUZZ)
    # Coverage for the fuzz targets; only they link the fuzzer's main.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link
                           -fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/fuzz/coverage_ignorelist.txt)
  endif()
  if(VOSTREL_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                           -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# The hardening a Debian package is built with, for what is installed: the
# layers and the three programs.
function(vostrel_harden target)
  if(NOT VOSTREL_SANITIZE AND NOT VOSTREL_FUZZ)
    target_compile_options(${target} PRIVATE -fstack-protector-strong
                           $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
  endif()
endfunction()

# A program a game host runs. The C++ runtime stays the shared one every
# Debian system has, so that a fix to it reaches the programs without a
# rebuild.
function(vostrel_program target)
  vostrel_set_options(${target})
  vostrel_harden(${target})
endfunction()
