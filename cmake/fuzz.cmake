# libFuzzer targets (-DRW_FUZZ=ON, clang): every fuzz/fuzz_*.cpp is a target
# of that name; scripts/fuzz runs each on its seed corpus fuzz/corpus/<name>/.
if(RW_FUZZ)
  file(GLOB RW_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/fuzz_*.cpp)
  foreach(src IN LISTS RW_FUZZ_SOURCES)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE rw_game rw_platform)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
endif()
