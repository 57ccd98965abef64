# The game in a window: SDL2 renderer, SDL_ttf text shaped by HarfBuzz,
# fribidi for mixed directions, libunibreak for line breaks, librsvg art,
# fontconfig to find the fonts, SDL_mixer sound.
#   roadwise     the game (src/app/game_main.cpp on rw_window)
#   rw_window    the window backend, src/platform/sdl/
# Tests: the unit tests under tests/window/ join rw_tests; the Xvfb test
# (tests/window/xvfb_menu.sh) runs when Xvfb, xdotool and ImageMagick are there.

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
pkg_check_modules(RW_RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(RW_FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(RW_UNIBREAK REQUIRED IMPORTED_TARGET libunibreak)
pkg_check_modules(RW_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

cmake_path(SET RW_ROOT NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/..)

# The shared window code, and what only the desktop has (librsvg art, the frame loop
# that sleeps, /proc/self/exe).
file(GLOB RW_WINDOW_SOURCES CONFIGURE_DEPENDS ${RW_ROOT}/src/platform/sdl/*.cpp ${RW_ROOT}/src/platform/desktop/*.cpp)
add_library(rw_window STATIC ${RW_WINDOW_SOURCES})
target_link_libraries(rw_window PUBLIC rw_platform SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
  PkgConfig::RW_RSVG PkgConfig::RW_FRIBIDI PkgConfig::RW_UNIBREAK PkgConfig::RW_FONTCONFIG)

add_executable(roadwise ${RW_ROOT}/src/app/game_main.cpp)
target_link_libraries(roadwise PRIVATE rw_game rw_window rw_platform SDL2::SDL2 SDL2_ttf::SDL2_ttf
  SDL2_mixer::SDL2_mixer PkgConfig::RW_RSVG PkgConfig::RW_FRIBIDI PkgConfig::RW_UNIBREAK)
if(TARGET rw_assets)
  add_dependencies(roadwise rw_assets)
endif()

# The runner's `shot` draws its frames with this backend's renderer.
target_link_libraries(roadwise-sim PRIVATE rw_window)
target_compile_definitions(roadwise-sim PRIVATE RW_SIM_SHOT)

# rw_tests is defined after this file is included: its window tests need the backend.
function(rw_tests_need_window)
  if(TARGET rw_tests)
    target_link_libraries(rw_tests PRIVATE rw_window)
  endif()
endfunction()
cmake_language(DEFER CALL rw_tests_need_window)

# Install: the binary and the data it reads (found from the binary at
# ../share/roadwise). The desktop entry, icons, metainfo and man page are in
# cmake/package.cmake.
include(GNUInstallDirs)
install(TARGETS roadwise RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${RW_ROOT}/assets/scenes ${RW_ROOT}/assets/art ${RW_ROOT}/assets/anim ${RW_ROOT}/assets/text
  DESTINATION ${CMAKE_INSTALL_DATADIR}/roadwise OPTIONAL)
install(FILES ${RW_ROOT}/assets/settings.json ${RW_ROOT}/assets/keys.json DESTINATION ${CMAKE_INSTALL_DATADIR}/roadwise OPTIONAL)
# The settings a parent may change, over the shipped ones (/etc/roadwise when
# the prefix is /usr and the system's configuration folder is /etc).
install(FILES ${RW_ROOT}/assets/package/settings.json DESTINATION ${CMAKE_INSTALL_SYSCONFDIR}/roadwise)
install(DIRECTORY ${RW_BUILD_ASSETS}/audio DESTINATION ${CMAKE_INSTALL_DATADIR}/roadwise OPTIONAL
  FILES_MATCHING PATTERN "*.ogg" PATTERN "clips.json")
include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)

if(BUILD_TESTING)
  # Under Xvfb: start the game, reach the menu, open the car level list.
  find_program(RW_XVFB_RUN xvfb-run)
  find_program(RW_XDOTOOL xdotool)
  find_program(RW_IMPORT import)
  if(RW_XVFB_RUN AND RW_XDOTOOL AND RW_IMPORT)
    add_test(NAME window/xvfb_menu
      COMMAND ${RW_ROOT}/tests/window/xvfb_menu.sh $<TARGET_FILE:roadwise> ${CMAKE_CURRENT_BINARY_DIR}/xvfb-menu)
    set_tests_properties(window/xvfb_menu PROPERTIES TIMEOUT 180)
    # Menu to a driven car level by keys alone.
    add_test(NAME window/xvfb_keys
      COMMAND ${RW_ROOT}/tests/window/xvfb_keys.sh $<TARGET_FILE:roadwise> ${CMAKE_CURRENT_BINARY_DIR}/xvfb-keys)
    set_tests_properties(window/xvfb_keys PROPERTIES TIMEOUT 180)
    # The runner's shot is the window's picture.
    add_test(NAME window/xvfb_shot
      COMMAND ${RW_ROOT}/tests/window/xvfb_shot.sh $<TARGET_FILE:roadwise> ${CMAKE_CURRENT_BINARY_DIR}/xvfb-shot)
    set_tests_properties(window/xvfb_shot PROPERTIES TIMEOUT 180 ENVIRONMENT RW_SIM=$<TARGET_FILE:roadwise-sim>)
  endif()

  # No display: a message on stderr and exit status 1.
  add_test(NAME window/no_display COMMAND ${RW_ROOT}/tests/window/no_display.sh $<TARGET_FILE:roadwise>)
  set_tests_properties(window/no_display PROPERTIES TIMEOUT 60)

  # cmake --install into a scratch prefix; the installed game runs on its own data.
  add_test(NAME window/install
    COMMAND ${RW_ROOT}/tests/window/install_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/install-test)
  set_tests_properties(window/install PROPERTIES TIMEOUT 120)
endif()
