# The SDL2_mixer player. SDL is a PRIVATE dependency: the public header does
# not include it, and nothing that links this library is built against SDL.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::SDL2MIX)
  pkg_check_modules(SDL2MIX REQUIRED IMPORTED_TARGET SDL2_mixer)
endif()

add_library(zorvek_sound_sdl STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/sound_sdl.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/midi_check.cpp)
target_link_libraries(zorvek_sound_sdl
  PUBLIC zorvek_sound_iface
  PRIVATE PkgConfig::SDL2MIX ${CMAKE_DL_LIBS})
