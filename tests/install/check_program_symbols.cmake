# cmake -DPROGRAM=... -P check_program_symbols.cmake
# The program carries none of the code that only tests and galleries use: the stand-in screens and the
# doubles of the platform and server layers.
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -C --defined-only "${PROGRAM}"
                RESULT_VARIABLE result OUTPUT_VARIABLE symbols ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${PROGRAM}: ${errors}")
endif()
string(REGEX MATCHALL "velmora::([a-z]+::)*(Fake[A-Z][A-Za-z]*|Placeholder(Stats)?Screen|installPlaceholderScreens)"
       found "${symbols}")
if(found)
  list(REMOVE_DUPLICATES found)
  message(FATAL_ERROR "${PROGRAM} carries test-only code: ${found}")
endif()
