# Checked builds (scripts/check-sanitizers and scripts/fuzz build with clang):
#   -DRW_SANITIZE=ON  AddressSanitizer and UndefinedBehaviorSanitizer on all our
#                     code; any undefined behaviour stops the program.
#   -DRW_FUZZ=ON      clang only: coverage for libFuzzer on all our code and the
#                     fuzz targets of fuzz/ (see cmake/fuzz.cmake).
# Leaks inside system libraries are listed in tools/sanitizers/lsan.supp.
option(RW_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(RW_FUZZ "Build the libFuzzer targets (clang)" OFF)

if(RW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(RW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "RW_FUZZ needs clang (libFuzzer): configure with CXX=clang++-14")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
