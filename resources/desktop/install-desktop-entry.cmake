# Writes the application-menu entry at install time, so that it names the program where it is installed
# (the prefix given to `cmake --install --prefix` is only known then).
set(VELMORA_TRYEXEC "${VELMORA_BINDIR}/velmora")
set(VELMORA_EXEC "${VELMORA_TRYEXEC}")
if(VELMORA_EXEC MATCHES "[^A-Za-z0-9_./+-]")
  # A quoted Exec argument: ", `, $ and \ take a backslash, then every backslash is doubled for the
  # entry's string syntax; % is doubled (field codes).
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${VELMORA_EXEC}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(VELMORA_EXEC "\"${quoted}\"")
endif()
configure_file("${VELMORA_ENTRY_TEMPLATE}" "${VELMORA_ENTRY_OUT}" @ONLY)
