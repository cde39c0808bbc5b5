find_package(GTest REQUIRED)
include(GoogleTest)

# Every test runs with a time limit; offscreen Qt unless the test asks for the X server.
set(VELMORA_TEST_TIMEOUT 120)

# The command that runs a test on a desktop of its own (tests/support/test-desktop.sh: an X server, jwm with
# its tray, a session bus without services started on demand), with these session services there:
# notifications, keyring; screen=WxH for a screen of another size than 1280x800; wm=openbox for openbox with
# trayer, and with it tray=later for a tray that the test starts itself.
function(velmora_test_desktop_command out)
  set(command bash ${PROJECT_SOURCE_DIR}/tests/support/test-desktop.sh $<TARGET_FILE:velmora_desktop_ready>)
  foreach(service ${ARGN})
    list(APPEND command --${service})
  endforeach()
  list(APPEND command --)
  set(${out} ${command} PARENT_SCOPE)
endfunction()

# The command that runs a test without a desktop (tests/support/test-home.sh): a HOME and XDG folders of its
# own, no display and no session bus.
function(velmora_test_home_command out)
  set(${out} bash ${PROJECT_SOURCE_DIR}/tests/support/test-home.sh PARENT_SCOPE)
endfunction()

# Builds a test program and registers it with its time limit and environment. With GROUPS (pairs of a name
# and a gtest filter), it runs as one ctest test per group, <name>.<group>, side by side and each within the
# time limit, and one more, <name>.others, for every case no group takes.
function(_velmora_add_test name framework_libs)
  cmake_parse_arguments(ARG "X11" "TIMEOUT" "SOURCES;LIBS;LABELS;SESSION_SERVICES;GROUPS" ${ARGN})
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
  # A test on the X server, or one that needs a session service, gets a desktop of its own; the others see
  # no display and no session bus at all. Each has a HOME of its own.
  if(ARG_X11 OR ARG_SESSION_SERVICES)
    velmora_test_desktop_command(command ${ARG_SESSION_SERVICES})
    add_dependencies(${name} velmora_desktop_ready)
  else()
    velmora_test_home_command(command)
  endif()
  set(runs ${name} "")
  if(ARG_GROUPS)
    set(runs "")
    set(taken "")
    while(ARG_GROUPS)
      list(POP_FRONT ARG_GROUPS group filter)
      list(APPEND runs ${name}.${group} --gtest_filter=${filter})
      list(APPEND taken ${filter})
    endwhile()
    list(JOIN taken ":" taken)
    list(APPEND runs ${name}.others --gtest_filter=-${taken})
  endif()
  while(runs)
    list(POP_FRONT runs test filter)
    add_test(NAME ${test} COMMAND ${command} $<TARGET_FILE:${name}> ${filter})
    set_tests_properties(${test} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}" LABELS "${ARG_LABELS}")
  endwhile()
endfunction()

# velmora_add_gtest(NAME SOURCES... LIBS ... [TIMEOUT s] [X11] [SESSION_SERVICES notifications keyring]
#                   [LABELS ...] [GROUPS group filter ...])
function(velmora_add_gtest name)
  _velmora_add_test(${name} "GTest::gtest;GTest::gmock;GTest::gtest_main" ${ARGN})
  # Qt's strings print as text in its failures.
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/qtprinters.h)
endfunction()

# velmora_add_qtest(NAME SOURCES... LIBS ... [TIMEOUT s] [X11] [SESSION_SERVICES notifications keyring]
#                   [LABELS ...])
function(velmora_add_qtest name)
  _velmora_add_test(${name} "Qt6::Test" ${ARGN})
endfunction()
