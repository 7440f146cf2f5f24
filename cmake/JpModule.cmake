# jp_module(NAME SOURCES a.cpp b.cpp DEPS jp_core ... [PRIVATE_DEPS ...])
# Makes the static library jp_<NAME> (or the given target name) with the project's warning set.
# jp_find_package(TARGET Package): finds the package unless a parent build (the Android one,
# which builds the libraries from source) has already made its target.
macro(jp_find_package target package)
  if(NOT TARGET ${target})
    find_package(${package} REQUIRED)
  endif()
endmacro()

# jp_pkg_check(PREFIX module): PkgConfig::PREFIX from pkg-config, unless it exists already.
macro(jp_pkg_check prefix module)
  if(NOT TARGET PkgConfig::${prefix})
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${module})
  endif()
endmacro()

function(jp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

function(jp_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  jp_warnings(${target})
endfunction()

# jp_test(NAME SOURCES ... DEPS ...): one GoogleTest executable, its cases registered with ctest.
function(jp_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} jp_test_support GTest::gtest_main GTest::gmock)
  jp_warnings(${target})
  gtest_discover_tests(${target} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "JP_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
