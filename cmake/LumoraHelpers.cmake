# lu_add_gtest(<target> LABEL unit|gl|gui SOURCES ... LIBS ...)
# Builds a GoogleTest executable into build/tests and registers each of its tests with ctest
# under the given label. Discovery runs at test time, so a test binary that cannot start (for
# example a GL test without a GPU stack) fails in ctest rather than breaking the build.
function(lu_add_gtest target)
  cmake_parse_arguments(A "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL unit)
  endif()
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES LABELS ${A_LABEL} TIMEOUT 300)
endfunction()

# Tests live in build/tests, not beside the program; a program looks for the HLSL compile worker
# beside itself, so build/tests holds a link to the worker of build/bin, and a test binary run on
# its own compiles as it does under ctest.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
file(CREATE_LINK ${LU_BIN_DIR}/LuDx9CompileWorker ${CMAKE_BINARY_DIR}/tests/LuDx9CompileWorker
     SYMBOLIC)

# lu_add_benchmark(<target> SOURCES ... LIBS ...)
# Google Benchmark programs land in build/bench. scripts/test runs each once with a minimal time
# so that none stops working unnoticed; speed itself is measured on demand, never asserted.
function(lu_add_benchmark target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} benchmark::benchmark)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
