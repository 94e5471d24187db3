# One private PostgreSQL server per test run: a CTest fixture starts it before the
# first test and stops it after the last, also when tests fail. Every test gets
# a database of its own, copied from the template that holds the whole schema.
set(TOBRIX_PGTEST_DIR "" CACHE PATH "Folder of the test cluster (default: a folder under /tmp for this build)")
if(NOT TOBRIX_PGTEST_DIR)
  string(MD5 _tobrix_build_hash "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${_tobrix_build_hash}" 0 10 _tobrix_build_hash)
  set(TOBRIX_PGTEST_DIR "/tmp/tobrix-pgtest-${_tobrix_build_hash}")
endif()

add_test(NAME pgtest_start
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/pgtest start ${TOBRIX_PGTEST_DIR} ${CMAKE_SOURCE_DIR})
add_test(NAME pgtest_stop
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/pgtest stop ${TOBRIX_PGTEST_DIR})
set_tests_properties(pgtest_start PROPERTIES FIXTURES_SETUP pgserver)
set_tests_properties(pgtest_stop PROPERTIES FIXTURES_CLEANUP pgserver)

set(TOBRIX_TEST_ENV
    "TOBRIX_TEST_PGHOST=${TOBRIX_PGTEST_DIR}/socket"
    "TOBRIX_TEST_TEMPLATE=tobrix_template"
    "QT_QPA_PLATFORM=offscreen"
    "TOBRIX_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "TOBRIX_PLUGIN_DIR=${TOBRIX_PLUGIN_DIR}"
    "TOBRIX_SHOT_DIR=${CMAKE_BINARY_DIR}/shots"
    "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/userdata"
    "LC_ALL=C.UTF-8")

# tobrix_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Builds one GoogleTest program and registers each of its tests with CTest, all
# of them needing the test server.
function(tobrix_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tobrix_testsupport tobrix_testmain ${T_LIBS} GTest::gtest GTest::gmock)
  # gtest_discover_tests flattens list values of PROPERTIES, so ENVIRONMENT
  # reaches the tests with its first variable only; the test main sets the
  # whole TOBRIX_TEST_ENV itself (tests/support/TestMain.cpp).
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES FIXTURES_REQUIRED pgserver ENVIRONMENT "${TOBRIX_TEST_ENV}" TIMEOUT 300)
endfunction()

# "scripts/run --check" as a newcomer runs it: a private cluster of its own
# (not the test server), no display.
add_test(NAME run_check
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/tests/run-check.sh ${CMAKE_BINARY_DIR})
set_tests_properties(run_check PROPERTIES TIMEOUT 600 ENVIRONMENT "LC_ALL=C.UTF-8")

# In the sanitizer build: a fault of each kind the build is meant to catch is
# reported and fails its program, so the sanitizer pass cannot pass blind.
if(TOBRIX_SANITIZE OR TOBRIX_ASAN)
  add_executable(sanitizer_probe ${CMAKE_CURRENT_LIST_DIR}/sanitizer_probe.cpp)
  target_compile_options(sanitizer_probe PRIVATE -O0)
  foreach(_probe IN ITEMS
      "heap|AddressSanitizer: heap-buffer-overflow"
      "use-after-free|AddressSanitizer: heap-use-after-free"
      "overflow|runtime error: signed integer overflow"
      "float-cast|runtime error: .* is outside the range of representable values"
      "leak|LeakSanitizer: detected memory leaks")
    string(REPLACE "|" ";" _probe "${_probe}")
    list(GET _probe 0 _kind)
    list(GET _probe 1 _pattern)
    add_test(NAME sanitizer_probe_${_kind}
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/tests/sanitizer-probe.sh
                     $<TARGET_FILE:sanitizer_probe> ${_kind} ${_pattern})
  endforeach()
endif()
