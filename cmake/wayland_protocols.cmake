# Protocol code made by wayland-scanner at build time, for the game's window
# (client side), the tests' input devices (client) and stand-in compositor
# (server side).

# wayland_protocol_code(VAR SIDE FOLDER XML...): for each protocol file, its
# SIDE header (client or server, named <name>-<side>.h) and its code, made
# into FOLDER; VAR lists the files to build.
function(wayland_protocol_code var side folder)
  find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
  file(MAKE_DIRECTORY ${folder})
  set(code)
  foreach(xml ${ARGN})
    get_filename_component(name ${xml} NAME_WE)
    add_custom_command(
      OUTPUT ${folder}/${name}-${side}.h ${folder}/${name}.c
      COMMAND ${WAYLAND_SCANNER} ${side}-header ${xml} ${folder}/${name}-${side}.h
      COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${folder}/${name}.c
      DEPENDS ${xml} VERBATIM)
    list(APPEND code ${folder}/${name}.c ${folder}/${name}-${side}.h)
  endforeach()
  set(${var} ${code} PARENT_SCOPE)
endfunction()

# Debian's wayland-protocols: the folder its XML files are in.
function(find_wayland_protocols var)
  pkg_get_variable(dir wayland-protocols pkgdatadir)
  if(NOT dir)
    message(FATAL_ERROR "wayland-protocols not found (scripts/deps.sh play installs it)")
  endif()
  set(${var} ${dir} PARENT_SCOPE)
endfunction()
