# register_cases.cmake -- writes the CTest registration of a test program's cases (run after each link)
#
#   cmake -DTEST_BINARY=<program> -DOUT=<file> -DPER=case|suite [-DLABEL=<label>] [-DFOLDER_LABEL=<label>]
#         [-DENVIRONMENT=<NAME=value;...>] [-DEXCLUDE=<Suite.Case;...>] -P register_cases.cmake
#
# The program lists its cases with the folder of tests/ each is written in
# (support/case_list.cpp). Each case gets that folder's label, plus LABEL
# when given; FOLDER_LABEL, when given, stands for the folder (one program,
# one label). PER=case registers one test per case ("folder.Suite.Case");
# PER=suite one per suite and folder ("folder.Suite"), which starts one
# process for all its cases; its output names every case it runs, so a
# case that crashes the process is the last one named. The cases named in
# EXCLUDE are not registered.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${TEST_BINARY}" --list-cases-by-folder
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${TEST_BINARY} could not list its cases (${status}):\n${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(groups "")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 folder)
  list(GET fields 1 suite)
  list(GET fields 2 name)
  string(MAKE_C_IDENTIFIER "${suite}" suite_key)
  if("${suite}.${name}" IN_LIST EXCLUDE)
    set(partial_${suite_key} 1)
    continue()
  endif()
  if(FOLDER_LABEL)
    set(folder "${FOLDER_LABEL}")
  endif()
  set(labels "${folder}")
  if(LABEL)
    string(APPEND labels ";${LABEL}")
  endif()
  if(PER STREQUAL "suite")
    # A suite written in two folders is run once under each, and a suite
    # with a case left out is run, by its cases' names.
    string(MAKE_C_IDENTIFIER "${folder}.${suite}" key)
    if(NOT DEFINED cases_${key})
      list(APPEND groups "${folder} ${suite}")
    endif()
    list(APPEND cases_${key} "${suite}.${name}")
    list(APPEND folders_${suite_key} "${folder}")
  else()
    string(APPEND script
      "add_test([=[${folder}.${suite}.${name}]=] [=[${TEST_BINARY}]=] [=[--gtest_filter=${suite}.${name}]=])\n"
      "set_tests_properties([=[${folder}.${suite}.${name}]=] PROPERTIES LABELS [=[${labels}]=]"
      " ENVIRONMENT [=[${ENVIRONMENT}]=] SKIP_REGULAR_EXPRESSION [=[\\[  SKIPPED \\]]=])\n")
  endif()
endforeach()

foreach(group IN LISTS groups)
  string(REPLACE " " ";" fields "${group}")
  list(GET fields 0 folder)
  list(GET fields 1 suite)
  set(labels "${folder}")
  if(LABEL)
    string(APPEND labels ";${LABEL}")
  endif()
  string(MAKE_C_IDENTIFIER "${folder}.${suite}" key)
  string(MAKE_C_IDENTIFIER "${suite}" suite_key)
  list(REMOVE_DUPLICATES folders_${suite_key})
  list(LENGTH folders_${suite_key} folder_count)
  if(folder_count EQUAL 1 AND NOT partial_${suite_key})
    set(filter "${suite}.*")
  else()
    list(JOIN cases_${key} ":" filter)
  endif()
  # A skipped case does not skip its whole suite: no skip expression here.
  string(APPEND script
    "add_test([=[${folder}.${suite}]=] [=[${TEST_BINARY}]=] [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${folder}.${suite}]=] PROPERTIES LABELS [=[${labels}]=]"
    " ENVIRONMENT [=[${ENVIRONMENT}]=])\n")
endforeach()

file(WRITE "${OUT}" "${script}")
