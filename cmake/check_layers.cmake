# Checks that no #include runs upward through the layers: a file in a folder
# may include headers of its own folder and of the folders below it, never of
# one above. Run by the build (cmake -P) before any library compiles.
#
# In:  SOURCE_ROOT, LAYERS (bottom to top, ';' separated), SIDE ("folder=top"
#      pairs: a folder outside the order that may include up to "top"),
#      STAMP (written when the check passes), LISTING (every include that
#      crosses folders, written each run).
cmake_minimum_required(VERSION 3.25)

set(rank 0)
foreach(layer ${LAYERS})
  set(rank_${layer} ${rank})
  math(EXPR rank "${rank} + 1")
endforeach()
set(checked ${LAYERS})
foreach(pair ${SIDE})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 folder)
  list(GET pair 1 top)
  # A side folder ranks with its top layer, and only it sees its own headers.
  set(rank_${folder} ${rank_${top}})
  set(side_${folder} 1)
  list(APPEND checked ${folder})
endforeach()

set(listing "")
set(errors "")
foreach(folder ${checked})
  file(GLOB_RECURSE files RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/${folder}/*.cpp ${SOURCE_ROOT}/${folder}/*.h
       ${SOURCE_ROOT}/${folder}/*.c)
  list(SORT files)
  foreach(f ${files})
    file(STRINGS ${SOURCE_ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      string(REGEX REPLACE "/.*" "" to "${header}")
      if(to STREQUAL folder)
        continue()
      endif()
      string(APPEND listing "${f} -> ${header}\n")
      if(NOT DEFINED rank_${to})
        string(APPEND errors "  ${f}: \"${header}\" is in no layer\n")
      elseif(side_${to} OR rank_${to} GREATER rank_${folder})
        string(APPEND errors "  ${f}: \"${header}\" (${to}/ is above ${folder}/)\n")
      endif()
    endforeach()
  endforeach()
endforeach()

file(WRITE ${LISTING} "${listing}")
if(errors)
  file(REMOVE ${STAMP})
  message(FATAL_ERROR "Includes that run upward (the order is in CMakeLists.txt, QUILLANE_LAYERS):\n${errors}")
endif()
file(WRITE ${STAMP} "")
