# Game audio made at build time by our own tools, never committed:
#   - sound effects and the background tune, synthesised by rw_sfx from the
#     recipes in assets/audio/sfx/<name>.json;
#   - the 182 lesson narrations, spoken by rw_narrate (espeak-ng) from the
#     lesson texts in assets/text, one command per language so the fourteen
#     languages build in parallel and an edit re-speaks only its language;
#   - the spoken captions (titles, hints, reasons, questions ... named in
#     assets/text/spoken.json), one command per language that remakes only
#     the clips whose text changed;
#   - clips.json, the manifest of every clip with its length in seconds.
# Everything lands in ${RW_BUILD_ASSETS}/audio. The target rw_assets builds it.

find_program(RW_OGGENC oggenc REQUIRED)
find_program(RW_SOXI soxi REQUIRED)
pkg_check_modules(RW_ESPEAK REQUIRED IMPORTED_TARGET espeak-ng)

cmake_path(SET RW_TOOLS_DIR NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../tools)

add_executable(rw_sfx ${RW_TOOLS_DIR}/sfx/rw_sfx.cpp)
target_link_libraries(rw_sfx PRIVATE nlohmann_json::nlohmann_json)
add_executable(rw_narrate ${RW_TOOLS_DIR}/narration/rw_narrate.cpp)
target_link_libraries(rw_narrate PRIVATE nlohmann_json::nlohmann_json PkgConfig::RW_ESPEAK)

set(RW_AUDIO_DIR ${RW_BUILD_ASSETS}/audio)
file(MAKE_DIRECTORY ${RW_AUDIO_DIR})
set(RW_CLIP_NAMES "")
set(RW_CLIP_FILES "")

# Sound effects and music: resource name = recipe name.
set(RW_SFX_NAMES
  engine_idle engine_drive car_pass1 car_pass2 truck_pass
  score lost arrived
  walk_loop look_done
  light_phase light_loop
  click right wrong
  bump siren whistle
  music)
foreach(name IN LISTS RW_SFX_NAMES)
  set(recipe ${RW_SOURCE_ASSETS}/audio/sfx/${name}.json)
  set(out ${RW_AUDIO_DIR}/${name}.ogg)
  add_custom_command(OUTPUT ${out}
    COMMAND rw_sfx ${recipe} ${out}
    DEPENDS rw_sfx ${recipe}
    COMMENT "Synthesising ${name}.ogg"
    VERBATIM)
  list(APPEND RW_CLIP_NAMES ${name})
  list(APPEND RW_CLIP_FILES ${out})
endforeach()

# Narration: language number n has text file NN-<prefix>.json; its clips are
# <prefix>1 ... <prefix>9 for the car lessons and <prefix>ped1 ... <prefix>ped4
# for the pedestrian lessons, except that Portuguese pedestrian lesson 4 is
# "ptped5".
set(RW_NARRATION_PREFIXES pt en ru es ja ch in fr hi it ar al gr co)
set(RW_SPOKEN_KEYS ${RW_SOURCE_ASSETS}/text/spoken.json)
set(RW_SPEECH_LISTS "")
set(number 0)
foreach(prefix IN LISTS RW_NARRATION_PREFIXES)
  math(EXPR number "${number} + 1")
  if(number LESS 10)
    set(text ${RW_SOURCE_ASSETS}/text/0${number}-${prefix}.json)
  else()
    set(text ${RW_SOURCE_ASSETS}/text/${number}-${prefix}.json)
  endif()
  set(clips ${prefix}1 ${prefix}2 ${prefix}3 ${prefix}4 ${prefix}5 ${prefix}6 ${prefix}7
            ${prefix}8 ${prefix}9 ${prefix}ped1 ${prefix}ped2 ${prefix}ped3)
  if(prefix STREQUAL "pt")
    list(APPEND clips ptped5)
  else()
    list(APPEND clips ${prefix}ped4)
  endif()
  set(outs "")
  foreach(clip IN LISTS clips)
    list(APPEND outs ${RW_AUDIO_DIR}/${clip}.ogg)
  endforeach()
  add_custom_command(OUTPUT ${outs}
    COMMAND rw_narrate ${text} ${RW_AUDIO_DIR} ${clips}
    DEPENDS rw_narrate ${text}
    COMMENT "Speaking the ${prefix} lesson narrations"
    VERBATIM)
  list(APPEND RW_CLIP_NAMES ${clips})
  list(APPEND RW_CLIP_FILES ${outs})

  # The spoken captions of the same language (assets/text/spoken.json names
  # them), from the caption files the game shows them from. The tool remakes
  # only the clips whose text changed and lists every clip with its file.
  get_filename_component(text_name ${text} NAME)
  file(GLOB caption_files CONFIGURE_DEPENDS
    ${RW_SOURCE_ASSETS}/text/ui/${text_name} ${RW_SOURCE_ASSETS}/text/ui/*/${text_name})
  set(speech_list ${RW_AUDIO_DIR}/speech-${prefix}.list)
  add_custom_command(OUTPUT ${speech_list}
    COMMAND rw_narrate --captions ${RW_SPOKEN_KEYS} ${text} ${RW_SOURCE_ASSETS}/text/ui ${RW_AUDIO_DIR} ${prefix}
    DEPENDS rw_narrate ${RW_SPOKEN_KEYS} ${text} ${caption_files}
    COMMENT "Speaking the ${prefix} captions"
    VERBATIM)
  list(APPEND RW_SPEECH_LISTS ${speech_list})
endforeach()

# The manifest: fails the build when any clip is missing or empty.
string(REPLACE ";" "," clip_names_arg "${RW_CLIP_NAMES}")
string(REPLACE ";" "," speech_lists_arg "${RW_SPEECH_LISTS}")
set(manifest_script ${RW_TOOLS_DIR}/manifest/clips_manifest.cmake)
add_custom_command(OUTPUT ${RW_AUDIO_DIR}/clips.json
  COMMAND ${CMAKE_COMMAND} -DAUDIO_DIR=${RW_AUDIO_DIR} -DNAMES=${clip_names_arg}
          -DLISTS=${speech_lists_arg} -DSOXI=${RW_SOXI} -DOUT=${RW_AUDIO_DIR}/clips.json -P ${manifest_script}
  DEPENDS ${RW_CLIP_FILES} ${RW_SPEECH_LISTS} ${manifest_script}
  COMMENT "Writing the clip manifest"
  VERBATIM)

add_custom_target(rw_assets ALL DEPENDS ${RW_AUDIO_DIR}/clips.json)
if(TARGET roadwise-sim)
  add_dependencies(roadwise-sim rw_assets)
endif()
# rw_tests (when the tests are built) is defined after this file is
# included: attach it at the end of the directory. The tests run the
# narration tool on small caption files of their own.
function(rw_tests_need_assets)
  if(TARGET rw_tests)
    add_dependencies(rw_tests rw_assets)
    target_compile_definitions(rw_tests PRIVATE RW_NARRATE_PATH="$<TARGET_FILE:rw_narrate>")
  endif()
endfunction()
cmake_language(DEFER CALL rw_tests_need_assets)
