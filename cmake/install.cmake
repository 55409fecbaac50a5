# `cmake --install`: the programs, their read-only data, the desktop's files,
# the manual pages and the documents, laid out as a Linux system expects.
#
#   bin/                      whirl, whirlhlp, lenshelp, lens, zineshell
#   games/                    pyrocat (Debian keeps games apart: policy 11.11)
#   share/zinewerks/          what the programs read beside them: the game's
#                             texts, the help texts, LENSCAP.COM; machines/
#                             holds machine images for lens
#   share/applications/, share/icons/hicolor/, share/metainfo/,
#   share/xscreensaver/config/, share/man/, share/doc/zinewerks/
#
# The installed programs find their data from where they lie: the platform
# layer lays the user's $XDG_DATA_HOME/zinewerks over <prefix>/share/zinewerks
# when that folder is there (platform/pc/program_folder.h).
include(GNUInstallDirs)
set(ZINE_INSTALL_GAMESDIR games CACHE STRING "Where pyrocat is installed, under the prefix")
set(ZINE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/zinewerks)

# The installed programs find the data from their own folders.
file(RELATIVE_PATH data_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${ZINE_INSTALL_DATADIR})
file(RELATIVE_PATH data_from_games ${CMAKE_INSTALL_PREFIX}/${ZINE_INSTALL_GAMESDIR}
     ${CMAKE_INSTALL_PREFIX}/${ZINE_INSTALL_DATADIR})
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/pc/program_folder.cpp DIRECTORY ${CMAKE_SOURCE_DIR}/platform/pc
  PROPERTIES COMPILE_DEFINITIONS "ZINE_DATA_FROM_BIN=\"${data_from_bin}\";ZINE_DATA_FROM_GAMES=\"${data_from_games}\"")

install(TARGETS whirl whirlhlp lenshelp lens zineshell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS pyrocat RUNTIME DESTINATION ${ZINE_INSTALL_GAMESDIR})

# The program folder's read-only layer.
install(FILES
  ${CMAKE_SOURCE_DIR}/game/data/PYROCAT.HLP
  ${CMAKE_SOURCE_DIR}/game/data/PYROCAT.WAR
  ${CMAKE_SOURCE_DIR}/helpfront/texts/whirlhlp.tll
  ${CMAKE_SOURCE_DIR}/helpfront/texts/whirlhlp.txt
  ${CMAKE_SOURCE_DIR}/helpfront/texts/lenshelp.tll
  ${CMAKE_BINARY_DIR}/bin/lenshelp.txt
  ${CMAKE_BINARY_DIR}/bin/LENSCAP.COM
  DESTINATION ${ZINE_INSTALL_DATADIR})

# Machine images for LENS_IMAGE: every generated machine, written at build
# time, and the two recorded in an emulator.
set(ZINE_MACHINES ${CMAKE_BINARY_DIR}/machines)
add_custom_command(OUTPUT ${ZINE_MACHINES}/default.img
  COMMAND ${CMAKE_COMMAND} -DIMAGEGEN=$<TARGET_FILE:lens-imagegen> -DOUT=${ZINE_MACHINES}
          -P ${CMAKE_SOURCE_DIR}/cmake/machine-images.cmake
  DEPENDS lens-imagegen ${CMAKE_SOURCE_DIR}/cmake/machine-images.cmake
  COMMENT "Writing the generated machines as image files")
add_custom_target(machine_images ALL DEPENDS ${ZINE_MACHINES}/default.img)
install(DIRECTORY ${ZINE_MACHINES}/ DESTINATION ${ZINE_INSTALL_DATADIR}/machines FILES_MATCHING PATTERN "*.img")
install(FILES
  ${CMAKE_SOURCE_DIR}/memreport/tests/fixtures/dosbox-plain.img
  ${CMAKE_SOURCE_DIR}/memreport/tests/fixtures/dosbox-ems-umb.img
  DESTINATION ${ZINE_INSTALL_DATADIR}/machines)

# The desktop: menu entries, icons, the game's software-centre record and the
# saver's entry in the screen saver's list of display modes.
install(FILES
  ${CMAKE_SOURCE_DIR}/desktop/org.zinewerks.pyrocat.desktop
  ${CMAKE_SOURCE_DIR}/desktop/org.zinewerks.whirl.desktop
  ${CMAKE_SOURCE_DIR}/desktop/org.zinewerks.whirlhlp.desktop
  ${CMAKE_SOURCE_DIR}/desktop/org.zinewerks.lenshelp.desktop
  ${CMAKE_SOURCE_DIR}/desktop/org.zinewerks.lens.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
  FILES_MATCHING PATTERN org.zinewerks.pyrocat.png PATTERN org.zinewerks.whirl.png
  PATTERN org.zinewerks.lens.png)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/org.zinewerks.pyrocat.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/whirl.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)

# Manual pages: the game and the saver in section 6, the rest in section 1.
install(FILES ${CMAKE_SOURCE_DIR}/man/pyrocat.6 ${CMAKE_SOURCE_DIR}/man/whirl.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/man/lens.1 ${CMAKE_SOURCE_DIR}/man/lenshelp.1
  ${CMAKE_SOURCE_DIR}/man/whirlhlp.1 ${CMAKE_SOURCE_DIR}/man/zineshell.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The user's documents.
install(FILES
  ${CMAKE_SOURCE_DIR}/README.md
  ${CMAKE_SOURCE_DIR}/docs/automation.md
  ${CMAKE_SOURCE_DIR}/docs/behaviour-notes.md
  ${CMAKE_SOURCE_DIR}/docs/machine-image.md
  ${CMAKE_SOURCE_DIR}/docs/settings.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
