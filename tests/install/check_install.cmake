# cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
# Installs into PREFIX (emptied first) and checks the programs, the icon and the application-menu entry,
# which must name the installed program and pass desktop-file-validate.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

set(entry "${PREFIX}/share/applications/org.velmora.Velmora.desktop")
foreach(path "${PREFIX}/bin/velmora" "${PREFIX}/bin/velmora-launcher"
             "${PREFIX}/share/icons/hicolor/scalable/apps/org.velmora.Velmora.svg" "${entry}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
foreach(program velmora velmora-launcher)
  if(IS_DIRECTORY "${PREFIX}/bin/${program}")
    message(FATAL_ERROR "${program} is not a program")
  endif()
endforeach()

file(READ "${entry}" text)
foreach(line "Name=Velmora" "Categories=Utility;" "Icon=org.velmora.Velmora" "Exec=${PREFIX}/bin/velmora")
  string(FIND "${text}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${entry} lacks the line ${line}:\n${text}")
  endif()
endforeach()
if(text MATCHES "NoDisplay=true|Hidden=true")
  message(FATAL_ERROR "${entry} is hidden from the application menu")
endif()

find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND ${VALIDATE} "${entry}" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "installed layout is complete")
