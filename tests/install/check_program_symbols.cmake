# cmake -DPROGRAM=... -P check_program_symbols.cmake
# The program carries none of the code that only tests and galleries use: the stand-in screens, the doubles
# of the platform and server layers, the canned team backends, the hand-driven clock and executor, the screen
# check with its recorder of painted texts, the screen gallery, whatever lies in a namespace of the tests'
# own, and GoogleTest. The names are read from the program's symbol table, so a program without one
# (stripped) fails the check instead of passing it unread.
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -C --defined-only "${PROGRAM}"
                RESULT_VARIABLE result OUTPUT_VARIABLE symbols ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${PROGRAM}: ${errors}")
endif()
# The start-up and shut-down of the program: every build of it has this class.
if(NOT symbols MATCHES "velmora::AppDelegate::")
  message(FATAL_ERROR "nm found none of the program's own names in ${PROGRAM}, so nothing was checked: ${errors}")
endif()
set(test_only_names
    "Fake[A-Z][A-Za-z]*"
    "Placeholder(Stats)?Screen"
    "installPlaceholderScreens"
    "Canned[A-Z][A-Za-z]*"
    "ManualClock"
    "ManualExecutor"
    "ScreenCheck::"
    "PaintedItems"
    "recordPainting"
    "ScreenGallery")
# The namespaces of the tests' support code, at any depth below velmora:: (velmora::testing,
# velmora::signin::testing, velmora::testsupport::fixture, velmora::widgets::test, ...).
set(test_only_namespaces
    "testing"
    "testsupport"
    "fixture"
    "test"
    "storetest"
    "mailtest")
list(JOIN test_only_names "|" names)
list(JOIN test_only_namespaces "|" namespaces)
string(REGEX MATCHALL "velmora::([A-Za-z_]+::|\\(anonymous namespace\\)::)*((${names})|(${namespaces})::[A-Za-z_~]+)"
       found "${symbols}")
# GoogleTest's own namespace, wherever a name of it shows (a symbol, a template argument).
string(REGEX MATCHALL "[ (<,*&]testing::[A-Za-z_]+" found_gtest "${symbols}")
list(TRANSFORM found_gtest REPLACE "^[ (<,*&]" "")
list(APPEND found ${found_gtest})
if(found)
  list(REMOVE_DUPLICATES found)
  message(FATAL_ERROR "${PROGRAM} carries test-only code: ${found}")
endif()
