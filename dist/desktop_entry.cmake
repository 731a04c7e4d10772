# Installs the menu entry, written with the launcher's full path under the prefix being installed to.
# Set before including: TEMPLATE, BINDIR and DATADIR (relative to the prefix, or absolute).
function(talvenorix_under_prefix out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
talvenorix_under_prefix(launcher "${BINDIR}/talvenorix")
talvenorix_under_prefix(applications "${DATADIR}/applications")
set(entry "$ENV{DESTDIR}${applications}/talvenorix.desktop")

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
message(STATUS "Installing: ${entry}")
configure_file("${TEMPLATE}" "${entry}" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# Listed like every other installed file, so that the manifest removes it too.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
