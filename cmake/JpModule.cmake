# jp_module(NAME SOURCES a.cpp b.cpp DEPS jp_core ... [PRIVATE_DEPS ...])
# Makes the static library jp_<NAME> (or the given target name) with the project's warning set.
function(jp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

function(jp_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  jp_warnings(${target})
endfunction()

# jp_test(NAME SOURCES ... DEPS ...): one GoogleTest executable, its cases registered with ctest.
function(jp_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} jp_test_support GTest::gtest_main GTest::gmock)
  jp_warnings(${target})
  gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "JP_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
