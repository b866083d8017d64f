# cmake -DSOURCE_DIR=<src> -DTABLE=<layers.txt> -P CheckLayers.cmake
#
# Fails when a file of a room includes a header of a room that is not below its own. TABLE holds
# one line per room, "room:below,below,...", written by src/CMakeLists.txt; a room may use every
# room below the rooms it names.

file(STRINGS ${TABLE} lines)
set(rooms "")
foreach(line ${lines})
  string(REGEX MATCH "^([^:]+):(.*)$" _ "${line}")
  set(room ${CMAKE_MATCH_1})
  string(REPLACE "," ";" below "${CMAKE_MATCH_2}")
  list(APPEND rooms ${room})
  string(REPLACE "/" "_" key ${room})
  set(direct_${key} ${below})
endforeach()

# Rooms are listed bottom first, so the rooms below a room are complete before it is reached.
foreach(room ${rooms})
  string(REPLACE "/" "_" key ${room})
  set(all ${direct_${key}})
  foreach(below ${direct_${key}})
    string(REPLACE "/" "_" below_key ${below})
    list(APPEND all ${closure_${below_key}})
  endforeach()
  list(REMOVE_DUPLICATES all)
  set(closure_${key} ${all})
endforeach()

set(faults "")
foreach(room ${rooms})
  string(REPLACE "/" "_" key ${room})
  file(GLOB files ${SOURCE_DIR}/${room}/*.h ${SOURCE_DIR}/${room}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(include ${includes})
      string(REGEX MATCH "\"([^\"]+)\"" _ "${include}")
      get_filename_component(included_room "${CMAKE_MATCH_1}" DIRECTORY)
      if(included_room STREQUAL "" OR included_room STREQUAL room)
        continue()
      endif()
      list(FIND rooms ${included_room} known)
      list(FIND closure_${key} ${included_room} allowed)
      if(known GREATER -1 AND allowed EQUAL -1)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        string(APPEND faults "  ${shown} (room ${room}) includes \"${CMAKE_MATCH_1}\"\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "An include reaches a room that is not below its own:\n${faults}")
endif()
