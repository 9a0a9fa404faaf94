# Checks that no #include runs upward through the layers: a file in a folder
# may include headers of its own folder and of the folders below it, never of
# one above. Run by the build (cmake -P) before any library compiles, and
# callable alone on any tree (tests/cmake/check_layers_test.cmake).
#
# An include counts by the file it reaches, not by how it is spelled: each
# is looked up as the compiler looks it up ("..." beside the including file
# first, then in the include folders; <...> in the include folders only),
# and only one that reaches a file of the source tree is ranked. The others
# (<vector>, <SDL.h>) are the system's and the libraries'.
#
# In:  SOURCE_ROOT, LAYERS (bottom to top, ';' separated), SIDE ("folder=top"
#      pairs: a folder outside the order that may include up to "top"),
#      INCLUDE_DIRS (the game's include folders; SOURCE_ROOT when not given),
#      STAMP (written when the check passes), LISTING (every include that
#      crosses folders, as the tree path it reaches, written each run).
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED INCLUDE_DIRS)
  set(INCLUDE_DIRS ${SOURCE_ROOT})
endif()
file(REAL_PATH ${SOURCE_ROOT} root)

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

# Sets <out> to the tree path (relative to the root) of the file that the
# include reaches, or to "" when it reaches none in the tree. The existence
# test takes the path as written, so the system resolves any "..".
function(resolve_include out file_dir header angled)
  set(places ${INCLUDE_DIRS})
  if(NOT angled)
    list(PREPEND places ${file_dir})
  endif()
  foreach(place ${places})
    set(candidate ${place}/${header})
    if(EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
      file(REAL_PATH ${candidate} found)
      cmake_path(IS_PREFIX root ${found} in_tree)
      if(in_tree)
        file(RELATIVE_PATH found ${root} ${found})
        set(${out} ${found} PARENT_SCOPE)
      else()
        set(${out} "" PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(listing "")
set(errors "")
foreach(folder ${checked})
  file(GLOB_RECURSE files RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/${folder}/*.cpp ${SOURCE_ROOT}/${folder}/*.h
       ${SOURCE_ROOT}/${folder}/*.c)
  list(SORT files)
  foreach(f ${files})
    get_filename_component(file_dir ${root}/${f} DIRECTORY)
    file(STRINGS ${SOURCE_ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${lines})
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*(\"([^\"]+)\"|<([^>]+)>)")
        continue()
      endif()
      # Most lookups repeat (<vector>, a folder's own header in each of its
      # files): each is made once per run.
      if(NOT "${CMAKE_MATCH_2}" STREQUAL "")
        set(header "${CMAKE_MATCH_2}")
        set(spelled "\"${header}\"")
        set(key "${file_dir}|${spelled}")
        set(angled 0)
      else()
        set(header "${CMAKE_MATCH_3}")
        set(spelled "<${header}>")
        set(key "${spelled}")
        set(angled 1)
      endif()
      if(NOT DEFINED "reach_${key}")
        resolve_include("reach_${key}" ${file_dir} "${header}" ${angled})
      endif()
      set(reached "${reach_${key}}")
      if(reached STREQUAL "")
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" to "${reached}")
      if(to STREQUAL folder)
        continue()
      endif()
      string(APPEND listing "${f} -> ${reached}\n")
      if(spelled STREQUAL "\"${reached}\"")
        set(shown "${spelled}")
      else()
        set(shown "\"${reached}\" (as ${spelled})")
      endif()
      if(NOT DEFINED rank_${to})
        string(APPEND errors "  ${f}: ${shown} is in no layer\n")
      elseif(side_${to} OR rank_${to} GREATER rank_${folder})
        string(APPEND errors "  ${f}: ${shown} (${to}/ is above ${folder}/)\n")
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
