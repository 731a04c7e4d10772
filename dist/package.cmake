# The Debian package of the game, made by CPack from the install rules (scripts/package.sh builds it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvenorix)
set(CPACK_PACKAGE_VENDOR "The Talvenorix developers")
set(CPACK_PACKAGE_CONTACT "The Talvenorix developers <talvenorix@talvenorix.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen Sudoku game with a Romanian interface")
set(CPACK_PACKAGE_DESCRIPTION "\
Talvenorix is a Sudoku game that covers the whole screen. The player types
a name in the terminal, then deals a puzzle of one of three levels (Usor,
Mediu, Greu), fills in the board with the keyboard and is congratulated by
name, with the time taken, when it is solved. A game left unfinished is
kept for later.
.
The package holds the game, its puzzle library of thirty puzzles, and
talvenorix-puzzles, a tool that makes and checks libraries of one's own.")
set(CPACK_STRIP_FILES ON)
# The install runs with the package's prefix itself (CMAKE_INSTALL_PREFIX,
# CPack's default, under DESTDIR), so the menu entry, written at install
# time, names /usr/games/talvenorix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TALVENORIX_HOMEPAGE}")
# Depends comes from the libraries the executables link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The menu entry opens the name prompt in x-terminal-emulator, which every
# Debian terminal provides; xterm where there is none yet, since without one
# the menu can only say so.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xterm | x-terminal-emulator")
# Without a terminal (installed with --no-install-recommends), the menu shows
# its message through one of these, or shows nothing.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "x11-utils | zenity | libnotify-bin")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
