# cmake -DPROGRAM=... -P check_program_symbols.cmake
# The program carries none of the code that only tests and galleries use: the stand-in screens, the doubles
# of the platform and server layers, the canned team backends, the hand-driven clock and executor, the screen
# check with its recorder of painted texts, and the screen gallery. The names are read from the program's
# symbol table, so a program without one (stripped) fails the check instead of passing it unread.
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
list(JOIN test_only_names "|" alternatives)
string(REGEX MATCHALL "velmora::([A-Za-z_]+::|\\(anonymous namespace\\)::)*(${alternatives})" found "${symbols}")
if(found)
  list(REMOVE_DUPLICATES found)
  message(FATAL_ERROR "${PROGRAM} carries test-only code: ${found}")
endif()
