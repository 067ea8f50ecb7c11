# cmake --install and the Debian package.
#
#   bin/                              the programs
#   lib/zorvek/                       the sound and help modules (private)
#   share/zorvek/                     the shipped data folders, never written
#   share/applications/               desktop menu entries
#   share/icons/hicolor/NxN/apps/     their icons
#   share/metainfo/                   AppStream descriptions
#   share/man/man6/                   manual pages
#
# The programs find share/zorvek and lib/zorvek relative to their own real
# path, so the installed tree works wherever it is put.

if(NOT ZORVEK_WITH_GUI)
  return()
endif()

set(_zorvek_editions)
foreach(ed 2d 3d)
  if(TARGET zorvek${ed})
    list(APPEND _zorvek_editions ${ed})
    install(TARGETS zorvek${ed} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES data/desktop/zorvek${ed}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES data/metainfo/zorvek${ed}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    configure_file(docs/man/zorvek${ed}.6.in ${CMAKE_BINARY_DIR}/man/zorvek${ed}.6 @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/man/zorvek${ed}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    foreach(size 48 64 128 256)
      install(FILES data/icons/hicolor/${size}x${size}/apps/zorvek${ed}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
  endif()
endforeach()

if(TARGET zorvek_sound)
  install(TARGETS zorvek_sound zorvek_music LIBRARY DESTINATION ${ZORVEK_INSTALL_MODULEDIR})
endif()
if(TARGET zorvek_help)
  install(TARGETS zorvek_help LIBRARY DESTINATION ${ZORVEK_INSTALL_MODULEDIR})
endif()

install(DIRECTORY
    data/Layouts data/Tilesets data/Backgrounds data/Textures data/Sounds data/Language
  DESTINATION ${ZORVEK_INSTALL_DATADIR})
install(FILES data/CREDITS LICENSE README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvek)

# cpack -G DEB: zorvek_<version>_<arch>.deb, dependencies read from the
# binaries by dpkg-shlibdeps (package dpkg-dev).
set(CPACK_PACKAGE_NAME "zorvek")
set(CPACK_PACKAGE_VERSION "${ZORVEK_VERSION}")
set(CPACK_PACKAGE_VENDOR "Zorvek developers")
set(CPACK_PACKAGE_CONTACT "Zorvek developers <zorvek@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mahjong solitaire game")
set(CPACK_PACKAGE_DESCRIPTION
  "Remove pairs of matching free tiles until the board is empty. Zorvek offers\n\
hints, undo, shuffling, an easy mode in which every deal can be cleared, a\n\
hall of fame per layout, saved games, a layout editor, and exchangeable tile\n\
sets, backgrounds, sounds and music.")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at run time for the update, so not found by shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
# MIDI music needs a General MIDI sound font for FluidSynth; the toolkit's
# own buttons and dialogs follow the game's language with its catalogue.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm, wx3.2-i18n")
set(CPACK_STRIP_FILES ON)
include(CPack)
