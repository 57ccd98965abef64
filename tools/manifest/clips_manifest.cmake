# Writes the clip manifest: every audio resource name with its file and its
# length in seconds, measured from the encoded file by soxi. Fails, naming the
# clip, when a clip is missing, empty or unreadable, so a build never ships
# without a sound that a scene or a narrator asks for.
#
#   cmake -DAUDIO_DIR=dir -DNAMES=a,b,c -DSOXI=/usr/bin/soxi -DOUT=dir/clips.json -P clips_manifest.cmake

string(REPLACE "," ";" names "${NAMES}")
set(files "")
foreach(name IN LISTS names)
  set(file "${AUDIO_DIR}/${name}.ogg")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "clip \"${name}\" is missing: ${file}")
  endif()
  file(SIZE "${file}" size)
  if(size EQUAL 0)
    message(FATAL_ERROR "clip \"${name}\" is empty: ${file}")
  endif()
  list(APPEND files "${file}")
endforeach()

execute_process(COMMAND "${SOXI}" -D ${files}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "soxi could not read the clips in ${AUDIO_DIR}: ${err}")
endif()
string(REPLACE "\n" ";" lengths "${out}")
list(LENGTH names count)
list(LENGTH lengths measured)
if(NOT count EQUAL measured)
  message(FATAL_ERROR "soxi measured ${measured} clips of ${count}: ${err}")
endif()

set(json "{\n")
set(sep "")
foreach(name length IN ZIP_LISTS names lengths)
  if(NOT length MATCHES "^[0-9]+(\\.[0-9]+)?$" OR NOT length GREATER 0)
    message(FATAL_ERROR "clip \"${name}\" has no sound (length \"${length}\")")
  endif()
  string(APPEND json "${sep}  \"${name}\": {\"file\": \"${name}.ogg\", \"length\": ${length}}")
  set(sep ",\n")
endforeach()
string(APPEND json "\n}\n")
file(WRITE "${OUT}.tmp" "${json}")
file(RENAME "${OUT}.tmp" "${OUT}")
