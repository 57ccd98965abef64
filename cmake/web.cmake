# The game for the browser, built by scripts/web with emscripten: the shared
# window code (src/platform/sdl) with the browser's host and pictures
# (src/platform/web), linked against the libraries tools/web/deps.sh built
# for WebAssembly. The data pack and the page are made by scripts/web.
#   roadwise.js, roadwise.wasm   the game

cmake_path(SET RW_ROOT NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/..)

find_package(Threads REQUIRED)  # named by HarfBuzz's package; a no-op here
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_library(RW_FRIBIDI_LIB fribidi REQUIRED)
find_path(RW_FRIBIDI_INCLUDE fribidi.h PATH_SUFFIXES fribidi REQUIRED)
find_library(RW_UNIBREAK_LIB unibreak REQUIRED)
find_path(RW_UNIBREAK_INCLUDE linebreak.h REQUIRED)
find_path(RW_STB_INCLUDE stb/stb_image.h REQUIRED)

# emscripten 3.1.6 has coroutines only as <experimental/coroutine>.
target_include_directories(rw_platform BEFORE PUBLIC ${RW_ROOT}/src/platform/web/compat)
# The engine's missing-reference guard throws and catches.
target_compile_options(rw_platform PUBLIC -fexceptions -Wno-deprecated-experimental-coroutine)
target_link_options(rw_platform PUBLIC -fexceptions)

file(GLOB RW_WEB_SOURCES CONFIGURE_DEPENDS ${RW_ROOT}/src/platform/sdl/*.cpp ${RW_ROOT}/src/platform/web/*.cpp)
add_executable(roadwise ${RW_ROOT}/src/app/game_main.cpp ${RW_WEB_SOURCES})
target_include_directories(roadwise PRIVATE ${RW_FRIBIDI_INCLUDE} ${RW_UNIBREAK_INCLUDE} ${RW_STB_INCLUDE})
target_link_libraries(roadwise PRIVATE rw_game rw_platform
  SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static
  ${RW_FRIBIDI_LIB} ${RW_UNIBREAK_LIB})
target_link_options(roadwise PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  # SDL's audio calls these emscripten functions (its context starts on the
  # first key or touch); a file, as their names begin with '$'.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${RW_ROOT}/src/platform/web/library_funcs.json)
set_property(TARGET roadwise APPEND PROPERTY LINK_DEPENDS ${RW_ROOT}/src/platform/web/library_funcs.json)
