# orbitane_add_suite_tests(<target> PREFIX <prefix> WORKING_DIRECTORY <dir> TIMEOUT <seconds>
#                          [SHARD_SIZE <cases>])
#
# Registers one CTest test per GoogleTest suite of a test program: "<prefix>.<Suite>" runs the
# program with --gtest_filter=<Suite>.*. A sanitizer build pays its start-up once per process,
# so a process per case costs more than the cases themselves; a process per suite keeps CTest's
# parallelism and its per-test timeout and still names the failing case in the program's own
# output (ctest --output-on-failure). With SHARD_SIZE, a suite of more cases than that runs as
# several shards, so that one suite of slow cases does not hold up the end of the run; quick
# suites are better whole, as every process pays the start-up again.
#
# The suites are read from the linked program (--gtest_list_tests) when ctest starts and again
# only after the program was rebuilt, so tests added to a source need no reconfigure.
set(ORBITANE_SUITE_DISCOVERY_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/DiscoverSuites.cmake)

function(orbitane_add_suite_tests target)
  cmake_parse_arguments(S "" "PREFIX;WORKING_DIRECTORY;TIMEOUT;SHARD_SIZE" "" ${ARGN})
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(include_file ${base}_suites_include.cmake)
  set(tests_file ${base}_suites.cmake)
  # The program's path is known only at generate time.
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(ORBITANE_SUITE_PROGRAM \"$<TARGET_FILE:${target}>\")
set(ORBITANE_SUITE_TARGET \"${target}\")
set(ORBITANE_SUITE_PREFIX \"${S_PREFIX}\")
set(ORBITANE_SUITE_WORKING_DIRECTORY \"${S_WORKING_DIRECTORY}\")
set(ORBITANE_SUITE_TIMEOUT \"${S_TIMEOUT}\")
set(ORBITANE_SUITE_SHARD_SIZE \"${S_SHARD_SIZE}\")
set(ORBITANE_SUITE_TESTS_FILE \"${tests_file}\")
if(NOT EXISTS \"\${ORBITANE_SUITE_PROGRAM}\")
  add_test(\"${S_PREFIX}.NOT_BUILT\" \"${target} was not built\")
elseif(NOT EXISTS \"${tests_file}\" OR \"\${ORBITANE_SUITE_PROGRAM}\" IS_NEWER_THAN \"${tests_file}\"
       OR \"${ORBITANE_SUITE_DISCOVERY_SCRIPT}\" IS_NEWER_THAN \"${tests_file}\"
       OR \"\${CMAKE_CURRENT_LIST_FILE}\" IS_NEWER_THAN \"${tests_file}\")
  include(\"${ORBITANE_SUITE_DISCOVERY_SCRIPT}\")
endif()
if(EXISTS \"${tests_file}\")
  include(\"${tests_file}\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
