# Where `cmake --install` puts the launcher, the program with its modules and
# the data, each relative to the prefix: the launcher finds the other two from
# its own place, so an installed tree may move.
if(PRALO_GAMES_LAYOUT)
  set(PRALO_BIN_DIR games)
  set(PRALO_PROGRAM_DIR lib/games/pralo)
  set(PRALO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/pralo)
else()
  set(PRALO_BIN_DIR ${CMAKE_INSTALL_BINDIR})
  set(PRALO_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/pralo)
  set(PRALO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/pralo)
endif()
foreach(dir PRALO_BIN_DIR PRALO_PROGRAM_DIR PRALO_DATA_DIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} (${${dir}}) must be relative to the install prefix")
  endif()
endforeach()
