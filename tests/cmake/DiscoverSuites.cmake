# Run by ctest (through the include file that orbitane_add_suite_tests writes): lists the suites
# of one test program and writes ORBITANE_SUITE_TESTS_FILE with one test per suite.
#
# A suite of more than ORBITANE_SUITE_SHARD_SIZE cases is cut into shards of about equal
# size, "<prefix>.<Suite>/1of3" ..., each naming its cases: one long suite would otherwise hold
# up the end of a parallel run.
#
# A suite whose cases are all skipped exits with kSkippedExitCode (TestMain.cpp does so when
# ORBITANE_TEST_SKIPPED_EXIT is set), which CTest reports as skipped; a suite with some cases
# skipped and the rest passing has passed.
set(kSkippedExitCode 77)

function(orbitane_quote out value)
  set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()

execute_process(
  COMMAND "${ORBITANE_SUITE_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${ORBITANE_SUITE_WORKING_DIRECTORY}"
  TIMEOUT 60
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)

orbitane_quote(program "${ORBITANE_SUITE_PROGRAM}")
orbitane_quote(folder "${ORBITANE_SUITE_WORKING_DIRECTORY}")
set(content "# Written by DiscoverSuites.cmake from ${ORBITANE_SUITE_TARGET} --gtest_list_tests\n")

if(NOT result EQUAL 0)
  # Visible as a failing test whose output is the listing's own, instead of a silent gap.
  orbitane_quote(name "${ORBITANE_SUITE_PREFIX}.LISTING_FAILED")
  string(APPEND content "add_test(${name} ${program} --gtest_list_tests)\n"
    "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${folder} TIMEOUT 60)\n")
  file(WRITE "${ORBITANE_SUITE_TESTS_FILE}" "${content}")
  return()
endif()

# Parameter comments ("# GetParam() = ...") may hold any character; none is needed here, and
# semicolons and brackets would split the lines wrongly.
string(REPLACE ";" "_" output "${output}")
string(REPLACE "[" "_" output "${output}")
string(REPLACE "]" "_" output "${output}")
string(REPLACE "\n" ";" lines "${output}")

set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} "")
  elseif(suite AND line MATCHES "^  ([^ ]+)")
    set(case "${CMAKE_MATCH_1}")
    if(NOT case MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
      list(APPEND cases_${suite} "${suite}.${case}")
    endif()
  endif()
endforeach()

# One CTest test: `filter` selects its cases, `count` of them.
function(orbitane_suite_test name filter count)
  orbitane_quote(name "${name}")
  orbitane_quote(filter "--gtest_filter=${filter}")
  string(APPEND content "add_test(${name} ${program} ${filter})\n"
    "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${folder}"
    " TIMEOUT ${ORBITANE_SUITE_TIMEOUT} LABELS ${ORBITANE_SUITE_TARGET} COST ${count}"
    " SKIP_RETURN_CODE ${kSkippedExitCode} ENVIRONMENT ORBITANE_TEST_SKIPPED_EXIT=${kSkippedExitCode})\n")
  if(count EQUAL 0)
    string(APPEND content "set_tests_properties(${name} PROPERTIES DISABLED TRUE)\n")
  endif()
  set(content "${content}" PARENT_SCOPE)
endfunction()

set(shard_size ${ORBITANE_SUITE_SHARD_SIZE})
foreach(suite IN LISTS suites)
  list(LENGTH cases_${suite} count)
  if(NOT shard_size OR count LESS_EQUAL shard_size)
    orbitane_suite_test("${ORBITANE_SUITE_PREFIX}.${suite}" "${suite}.*" ${count})
    continue()
  endif()
  math(EXPR shards "(${count} + ${shard_size} - 1) / ${shard_size}")
  foreach(shard RANGE 1 ${shards})
    # Cases shard, shard + shards, ...: neighbours in a source often cost alike.
    set(filter "")
    set(taken 0)
    math(EXPR index "${shard} - 1")
    while(index LESS count)
      list(GET cases_${suite} ${index} case)
      string(APPEND filter "${case}:")
      math(EXPR taken "${taken} + 1")
      math(EXPR index "${index} + ${shards}")
    endwhile()
    string(REGEX REPLACE ":$" "" filter "${filter}")
    orbitane_suite_test("${ORBITANE_SUITE_PREFIX}.${suite}/${shard}of${shards}" "${filter}" ${taken})
  endforeach()
endforeach()
file(WRITE "${ORBITANE_SUITE_TESTS_FILE}" "${content}")
