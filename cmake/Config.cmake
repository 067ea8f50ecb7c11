# The version and the install layout that the programs are built with.

# The version text: the project version and a letter ("4.1d"). The package
# carries the same text.
set(ZORVEK_VERSION_LETTER "d")
set(ZORVEK_VERSION "${PROJECT_VERSION}${ZORVEK_VERSION_LETTER}")

include(GNUInstallDirs)
set(ZORVEK_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/zorvek" CACHE STRING
  "Shipped data folder, relative to the install prefix")
set(ZORVEK_INSTALL_MODULEDIR "lib/zorvek" CACHE STRING
  "Private folder of the sound module, relative to the install prefix")
# Paths from the programs' folder, so that an installed tree can move.
file(RELATIVE_PATH ZORVEK_DATA_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ZORVEK_INSTALL_DATADIR})
file(RELATIVE_PATH ZORVEK_MODULE_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ZORVEK_INSTALL_MODULEDIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/zorvek_config.h.in ${CMAKE_BINARY_DIR}/generated/zorvek_config.h @ONLY)
add_library(zorvek_config INTERFACE)
target_include_directories(zorvek_config INTERFACE ${CMAKE_BINARY_DIR}/generated)
