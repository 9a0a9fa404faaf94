# check_layers_test.cmake -- the include check run on small trees, one include spelling each
#
#   cmake -DCHECK=<cmake/check_layers.cmake> -DWORK_DIR=<folder> -P check_layers_test.cmake
#
# Each case writes a tree of three layers (core below battle below render),
# puts its include lines into one file and runs the check on that tree alone.
# A case "refused" must stop the check naming its file; a case "accepted"
# must let it pass. Every case runs; the test fails naming each that went
# the wrong way.
cmake_minimum_required(VERSION 3.25)

if(NOT CHECK OR NOT WORK_DIR)
  message(FATAL_ERROR "usage: cmake -DCHECK=<check_layers.cmake> -DWORK_DIR=<folder> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

set(cases "")
# add_case(<name> refused|accepted <file> <text of the file> [<extra header>...])
function(add_case name expect file text)
  set(cases ${cases} ${name} PARENT_SCOPE)
  set(expect_${name} ${expect} PARENT_SCOPE)
  set(file_${name} ${file} PARENT_SCOPE)
  set(text_${name} "${text}" PARENT_SCOPE)
  set(extra_${name} ${ARGN} PARENT_SCOPE)
endfunction()

# A battle file reaching up into render/, however the path is spelled.
add_case(QuotedFromRoot refused battle/battle_case.cpp [=[#include "render/render.h"]=])
add_case(AngledFromRoot refused battle/battle_case.cpp [=[#include <render/render.h>]=])
add_case(UpFromOwnFolder refused battle/battle_case.cpp [=[#include "../render/render.h"]=])
add_case(ThroughOwnFolder refused battle/battle_case.cpp [=[  #  include "battle/../render/render.h" // spaced]=])
add_case(UpFromSubfolder refused battle/sub/battle_case.cpp [=[#include "../../render/render.h"]=])
# <...> never looks beside the including file, so the folder's own copy does not hide render/'s.
add_case(AngledSkipsOwnFolder refused battle/battle_case.cpp [=[#include <render/render.h>]=]
         battle/render/render.h)
# A header in the tree outside every layer.
add_case(InNoLayer refused battle/battle_case.cpp [=[#include "extras/extra.h"]=] extras/extra.h)

# Downward, within the folder, and outside the tree.
add_case(Downward accepted render/render_case.cpp [=[#include "core/core.h"
#include <battle/battle.h>
#include "../battle/battle.h"]=])
add_case(OwnFolder accepted battle/battle_case.cpp [=[#include "battle.h"
#include "../battle/battle.h"]=])
add_case(SystemHeaders accepted battle/battle_case.cpp [=[#include <vector>
#include <SDL.h>
#include "missing/missing.h"]=])
# "..." looks beside the including file first: this render/ is battle's own.
add_case(QuotedFindsOwnFolderFirst accepted battle/battle_case.cpp [=[#include "render/render.h"]=]
         battle/render/render.h)

set(wrong "")
foreach(name ${cases})
  set(root ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(header core/core.h battle/battle.h render/render.h ${extra_${name}})
    file(WRITE ${root}/${header} "// ${header}\n")
  endforeach()
  file(WRITE ${root}/${file_${name}} "${text_${name}}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${root} "-DLAYERS=core;battle;render"
                          -DINCLUDE_DIRS=${root} -DSTAMP=${root}/checked -DLISTING=${root}/listing.txt
                          -P ${CHECK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(FIND "${out}" "${file_${name}}" named)
  if(expect_${name} STREQUAL "refused" AND (status EQUAL 0 OR named EQUAL -1))
    string(APPEND wrong "  ${name}: not refused (status ${status})\n${out}\n")
  elseif(expect_${name} STREQUAL "accepted" AND (NOT status EQUAL 0 OR NOT EXISTS ${root}/checked))
    string(APPEND wrong "  ${name}: refused (status ${status})\n${out}\n")
  else()
    message(STATUS "${name}: ${expect_${name}}")
    file(REMOVE_RECURSE ${root})
  endif()
endforeach()

if(wrong)
  message(FATAL_ERROR "The include check went the wrong way:\n${wrong}")
endif()
