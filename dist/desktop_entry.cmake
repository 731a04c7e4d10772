# Writes the menu entry at install time, with the launcher's full path under the prefix being installed to.
# Set before including: TEMPLATE, OUTPUT, BINDIR (relative to the prefix, or absolute).
if(IS_ABSOLUTE "${BINDIR}")
  set(launcher "${BINDIR}/talvenorix")
else()
  set(launcher "${CMAKE_INSTALL_PREFIX}/${BINDIR}/talvenorix")
endif()

# Exec: a path with characters the entry's command line reserves goes in
# double quotes, with ", `, $ and \ escaped; % is always doubled.
set(exec "${launcher}")
if(NOT exec MATCHES "^[A-Za-z0-9/._+,:@=-]+$")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
# Both keys are strings, whose own escape doubles every backslash.
string(REPLACE "\\" "\\\\" TALVENORIX_DESKTOP_EXEC "${exec}")
string(REPLACE "\\" "\\\\" TALVENORIX_DESKTOP_TRYEXEC "${launcher}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
