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
  PRIVATE zorvek_base PkgConfig::SDL2MIX ${CMAKE_DL_LIBS})
set_target_properties(zorvek_sound_sdl PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The module the programs load at run time, placed next to them.
add_library(zorvek_sound MODULE ${CMAKE_CURRENT_SOURCE_DIR}/sound_module.cpp)
target_link_libraries(zorvek_sound PRIVATE zorvek_sound_sdl)
set_target_properties(zorvek_sound PROPERTIES
  PREFIX "lib" OUTPUT_NAME "zorvek_sound"
  LIBRARY_OUTPUT_DIRECTORY ${ZORVEK_RUNTIME_DIR}
  CXX_VISIBILITY_PRESET hidden)

# The loader: no SDL, only dlopen.
add_library(zorvek_sound_loader STATIC ${CMAKE_CURRENT_SOURCE_DIR}/sound_loader.cpp)
target_link_libraries(zorvek_sound_loader PUBLIC zorvek_sound_iface PRIVATE zorvek_base zorvek_config ${CMAKE_DL_LIBS})
