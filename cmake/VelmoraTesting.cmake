find_package(GTest REQUIRED)
include(GoogleTest)

# Every test runs with a time limit; offscreen Qt unless the test asks for the X server.
set(VELMORA_TEST_TIMEOUT 120)

# Builds a test program and registers it with its time limit and environment.
function(_velmora_add_test name framework_libs)
  cmake_parse_arguments(ARG "X11" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${framework_libs})
  velmora_set_warnings(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${VELMORA_TEST_TIMEOUT})
  endif()
  set(env "VELMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(NOT ARG_X11)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  # Sanitizer builds stop at the first report and share their suppressions (faults of the system's
  # libraries, never our own). Qt's libraries keep no frame pointers: only the slow unwinder records the
  # whole stack of an allocation, which the leak suppressions match.
  set(supp ${PROJECT_SOURCE_DIR}/tests/sanitizers)
  if(VELMORA_ASAN)
    list(APPEND env "ASAN_OPTIONS=halt_on_error=1:detect_stack_use_after_return=0:fast_unwind_on_malloc=0"
                    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
                    "LSAN_OPTIONS=suppressions=${supp}/lsan.supp:print_suppressions=0")
  endif()
  if(VELMORA_TSAN)
    list(APPEND env "TSAN_OPTIONS=suppressions=${supp}/tsan.supp:halt_on_error=1")
    target_sources(${name} PRIVATE ${supp}/vforkclone.cpp)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}" LABELS "${ARG_LABELS}")
endfunction()

# velmora_add_gtest(NAME SOURCES... LIBS ... [TIMEOUT s] [X11] [LABELS ...])
function(velmora_add_gtest name)
  _velmora_add_test(${name} "GTest::gtest;GTest::gmock;GTest::gtest_main" ${ARGN})
endfunction()

# velmora_add_qtest(NAME SOURCES... LIBS ... [TIMEOUT s] [X11] [LABELS ...])
function(velmora_add_qtest name)
  _velmora_add_test(${name} "Qt6::Test" ${ARGN})
endfunction()
