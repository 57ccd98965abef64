# Writes the clip manifest: every audio resource name with its file and its
# length in seconds, measured from the encoded file by soxi. Fails, naming the
# clip, when a clip is missing, empty or unreadable, so a build never ships
# without a sound that a scene or a narrator asks for.
#
#   cmake -DAUDIO_DIR=dir -DNAMES=a,b,c -DLISTS=dir/x.list,... -DSOXI=/usr/bin/soxi
#         -DOUT=dir/clips.json -P clips_manifest.cmake
#
# NAMES are clips in files of their own name (a.ogg); each LISTS file adds one
# clip a line, "<name> <file>", where several names may share a file.

cmake_policy(VERSION 3.25)

string(REPLACE "," ";" names "${NAMES}")
set(files "")
foreach(name IN LISTS names)
  list(APPEND files "${name}.ogg")
endforeach()
string(REPLACE "," ";" lists "${LISTS}")
foreach(list_file IN LISTS lists)
  if(NOT EXISTS "${list_file}")
    message(FATAL_ERROR "the clip list ${list_file} is missing")
  endif()
  file(STRINGS "${list_file}" lines)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([^ ]+) ([^ ]+\\.ogg)$")
      message(FATAL_ERROR "${list_file}: not \"<name> <file>\": ${line}")
    endif()
    list(APPEND names "${CMAKE_MATCH_1}")
    list(APPEND files "${CMAKE_MATCH_2}")
  endforeach()
endforeach()

# Each file once, in the order first named.
set(unique "")
set(paths "")
foreach(name file IN ZIP_LISTS names files)
  if(file IN_LIST unique)
    continue()
  endif()
  set(path "${AUDIO_DIR}/${file}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "clip \"${name}\" is missing: ${path}")
  endif()
  file(SIZE "${path}" size)
  if(size EQUAL 0)
    message(FATAL_ERROR "clip \"${name}\" is empty: ${path}")
  endif()
  list(APPEND unique "${file}")
  list(APPEND paths "${path}")
endforeach()

execute_process(COMMAND "${SOXI}" -D ${paths}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "soxi could not read the clips in ${AUDIO_DIR}: ${err}")
endif()
string(REPLACE "\n" ";" lengths "${out}")
list(LENGTH unique count)
list(LENGTH lengths measured)
if(NOT count EQUAL measured)
  message(FATAL_ERROR "soxi measured ${measured} clips of ${count}: ${err}")
endif()
foreach(file length IN ZIP_LISTS unique lengths)
  if(NOT length MATCHES "^[0-9]+(\\.[0-9]+)?$" OR NOT length GREATER 0)
    message(FATAL_ERROR "clip file \"${file}\" has no sound (length \"${length}\")")
  endif()
  string(MAKE_C_IDENTIFIER "${file}" id)
  set("length_${id}" "${length}")
endforeach()

set(json "{\n")
set(sep "")
foreach(name file IN ZIP_LISTS names files)
  string(MAKE_C_IDENTIFIER "${file}" id)
  string(APPEND json "${sep}  \"${name}\": {\"file\": \"${file}\", \"length\": ${length_${id}}}")
  set(sep ",\n")
endforeach()
string(APPEND json "\n}\n")
file(WRITE "${OUT}.tmp" "${json}")
file(RENAME "${OUT}.tmp" "${OUT}")
