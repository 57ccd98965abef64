# What `cmake --install` puts beside the game for a desktop: the files a
# distribution's package ships (debian/, built by scripts/package):
#   - the desktop entry and the AppStream metainfo (assets/package), both under
#     the application id org.roadwise.roadwise; the metainfo's web and
#     screenshot addresses come from the "web_address" in assets/settings.json;
#   - the icon as SVG and as 48, 64, 128 and 256 px PNGs rendered from it here;
#   - the man page, made by help2man from the game's own --help and --version
#     and the sections of assets/package/roadwise.h2m (its date is the
#     release's: SOURCE_DATE_EPOCH, which the package build takes from
#     debian/changelog).
# The licence and the changelog are installed by the package (debian/).

find_program(RW_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(RW_HELP2MAN help2man REQUIRED)
find_program(RW_GZIP gzip REQUIRED)

set(RW_APP_ID org.roadwise.roadwise)
set(RW_PACKAGE_SRC ${RW_ROOT}/assets/package)
set(RW_PACKAGE_OUT ${CMAKE_BINARY_DIR}/package-files)
set(RW_RELEASE_DATE 2026-12-24)
file(MAKE_DIRECTORY ${RW_PACKAGE_OUT})

# The project page, from the settings the game reads.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RW_ROOT}/assets/settings.json)
file(READ ${RW_ROOT}/assets/settings.json rw_settings_text)
string(JSON RW_WEB_ADDRESS GET "${rw_settings_text}" web_address)
if(NOT RW_WEB_ADDRESS MATCHES "^https://[^/]+")
  message(FATAL_ERROR "assets/settings.json: web_address \"${RW_WEB_ADDRESS}\" is not an https address")
endif()
if(RW_WEB_ADDRESS MATCHES "/$")
  set(RW_SCREENSHOTS_URL "${RW_WEB_ADDRESS}screenshots/")
else()
  set(RW_SCREENSHOTS_URL "${RW_WEB_ADDRESS}/screenshots/")
endif()
configure_file(${RW_PACKAGE_SRC}/${RW_APP_ID}.metainfo.xml.in ${RW_PACKAGE_OUT}/${RW_APP_ID}.metainfo.xml @ONLY)

set(RW_ICON_SVG ${RW_ROOT}/assets/art/roadwise_icon.svg)
set(RW_PACKAGE_FILES "")
foreach(size 48 64 128 256)
  set(png ${RW_PACKAGE_OUT}/icons/${size}/${RW_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RW_PACKAGE_OUT}/icons/${size}
    COMMAND ${RW_RSVG_CONVERT} --width ${size} --height ${size} --keep-aspect-ratio --output ${png} ${RW_ICON_SVG}
    DEPENDS ${RW_ICON_SVG}
    COMMENT "Rendering the ${size} px icon"
    VERBATIM)
  list(APPEND RW_PACKAGE_FILES ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(RW_MAN ${RW_PACKAGE_OUT}/roadwise.6)
add_custom_command(OUTPUT ${RW_MAN}.gz
  COMMAND ${RW_HELP2MAN} --no-info --section=6 --name "traffic-education game for children"
          --include ${RW_PACKAGE_SRC}/roadwise.h2m --output ${RW_MAN} $<TARGET_FILE:roadwise>
  COMMAND ${RW_GZIP} -9nf ${RW_MAN}
  DEPENDS roadwise ${RW_PACKAGE_SRC}/roadwise.h2m
  COMMENT "Writing the man page from roadwise --help"
  VERBATIM)
list(APPEND RW_PACKAGE_FILES ${RW_MAN}.gz)

# The newest entry of debian/changelog names the version being built.
file(STRINGS ${RW_ROOT}/debian/changelog rw_changelog_top LIMIT_COUNT 1)
if(NOT rw_changelog_top MATCHES "^roadwise \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog: the newest entry is \"${rw_changelog_top}\", not version ${PROJECT_VERSION}")
endif()
add_custom_target(rw_package_files ALL DEPENDS ${RW_PACKAGE_FILES})

install(FILES ${RW_PACKAGE_SRC}/${RW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RW_PACKAGE_OUT}/${RW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${RW_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${RW_APP_ID}.svg)
install(FILES ${RW_MAN}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
