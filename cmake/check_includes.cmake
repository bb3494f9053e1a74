# The house order of the source tree, checked file by file (run by ctest: HouseOrder.Includes).
#
#   cmake -DROOT=<source dir> -P cmake/check_includes.cmake
#
# - src/ folders form layers, low to high; a file may include its own folder and lower layers
#   only. A subfolder belongs to its top folder. src/boot.* and app/ are the top layer "boot".
#   A folder missing from the order is an error: add it here and to ARCHITECTURE.md.
# - src/ui/ is in rooms with an order of their own (UI_ROOMS, low to high): a file of a room
#   may include its own room and lower rooms only, and every file of src/ui/ is in a room.
# - src/bot/ (the autoplay player) sits above the screens; no other folder names it.
# - src/ and app/ never include SDL, Box2D, SQLite, httplib or libcurl headers, nor the engine's private
#   headers (engine/detail/).
# - engine/ never includes src/ or app/.
# server/ is a separate program and not checked.
set(LAYERS core framework progression collection rewards monsters fight levels ui bot editor scenes boot)
set(UI_ROOMS kit hud collection rewards screens endless)

if(NOT ROOT)
  message(FATAL_ERROR "check_includes: pass -DROOT=<source dir>")
endif()

set(problems "")

function(layer_rank name out)
  list(FIND LAYERS "${name}" i)
  set(${out} ${i} PARENT_SCOPE)
endfunction()

# The layer a quoted include names, or "" when it names none (engine/, a local header).
function(included_layer inc out)
  set(result "")
  if(inc MATCHES "^boot\\.h$")
    set(result boot)
  elseif(inc MATCHES "^([A-Za-z0-9_]+)/")
    set(top "${CMAKE_MATCH_1}")
    list(FIND LAYERS "${top}" i)
    if(NOT i EQUAL -1)
      set(result "${top}")
    endif()
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE game_files RELATIVE "${ROOT}" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/app/*.h" "${ROOT}/app/*.cpp")
if(NOT game_files)
  message(FATAL_ERROR "check_includes: no source files under ${ROOT}/src (pass the source dir as an absolute path)")
endif()
foreach(f ${game_files})
  if(f MATCHES "^app/" OR f MATCHES "^src/boot\\.[a-z]+$")
    set(own boot)
  elseif(f MATCHES "^src/([^/]+)/")
    set(own "${CMAKE_MATCH_1}")
  else()
    list(APPEND problems "${f}: a file directly in src/ other than boot.*; put it in its layer's folder")
    continue()
  endif()
  set(own_room "")
  if(f MATCHES "^src/ui/([^/]+)/")
    set(own_room "${CMAKE_MATCH_1}")
    list(FIND UI_ROOMS "${own_room}" own_room_rank)
    if(own_room_rank EQUAL -1)
      list(APPEND problems "${f}: the room src/ui/${own_room}/ is not in the ui rooms' order (cmake/check_includes.cmake, ARCHITECTURE.md)")
      continue()
    endif()
  elseif(f MATCHES "^src/ui/")
    list(APPEND problems "${f}: a file directly in src/ui/; put it in its room")
    continue()
  endif()
  layer_rank("${own}" own_rank)
  if(own_rank EQUAL -1)
    list(APPEND problems "${f}: the folder src/${own}/ is not in the layer order (cmake/check_includes.cmake, ARCHITECTURE.md)")
    continue()
  endif()
  file(STRINGS "${ROOT}/${f}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(inc "${CMAKE_MATCH_1}")
      if(inc MATCHES "^engine/detail/")
        list(APPEND problems "${f}: includes the engine's private ${inc}")
        continue()
      endif()
      included_layer("${inc}" to)
      if(to)
        layer_rank("${to}" to_rank)
        if(to_rank GREATER own_rank)
          list(APPEND problems "${f}: ${own} includes ${inc} of the higher layer ${to}")
        elseif(own_room AND inc MATCHES "^ui/([^/]+)/")
          list(FIND UI_ROOMS "${CMAKE_MATCH_1}" to_room_rank)
          if(to_room_rank GREATER own_room_rank)
            list(APPEND problems "${f}: the ui room ${own_room} includes ${inc} of the higher room ${CMAKE_MATCH_1}")
          endif()
        endif()
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(inc "${CMAKE_MATCH_1}")
      if(inc MATCHES "^SDL" OR inc MATCHES "^box2d/" OR inc MATCHES "^sqlite3" OR inc MATCHES "^httplib" OR inc MATCHES "^curl/"
         OR inc MATCHES "^microhttpd")
        list(APPEND problems "${f}: includes <${inc}>; game code reaches that library through engine/")
      endif()
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE engine_files RELATIVE "${ROOT}" "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp")
foreach(f ${engine_files})
  file(STRINGS "${ROOT}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(inc "${CMAKE_MATCH_1}")
      included_layer("${inc}" to)
      if(to OR inc MATCHES "^(src|app)/")
        list(APPEND problems "${f}: the engine includes the game's ${inc}")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH problems n)
if(n GREATER 0)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The house order is broken in ${n} place(s):\n  ${text}\n"
                      "Layers, low to high: ${LAYERS}; ui rooms, low to high: ${UI_ROOMS}. A lower layer reaches a higher one through a hook "
                      "the higher one plugs in, or by instantiating a registered template by its path.")
endif()
message(STATUS "House order: ${LAYERS}; ui rooms: ${UI_ROOMS}; every include follows it")
