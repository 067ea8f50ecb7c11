# The SDL players. SDL is a PRIVATE dependency: the public headers do not
# include it, and nothing that links these libraries is built against SDL.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::SDL2MIX)
  pkg_check_modules(SDL2MIX REQUIRED IMPORTED_TARGET SDL2_mixer)
endif()
if(NOT TARGET PkgConfig::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()

# What both players share, on plain SDL.
add_library(zorvek_sdl_audio STATIC ${CMAKE_CURRENT_SOURCE_DIR}/sdl_audio.cpp)
target_link_libraries(zorvek_sdl_audio PUBLIC zorvek_sound_iface PkgConfig::SDL2 PRIVATE zorvek_base ${CMAKE_DL_LIBS})
set_target_properties(zorvek_sdl_audio PROPERTIES POSITION_INDEPENDENT_CODE ON)

# Effects alone, on plain SDL.
add_library(zorvek_sound_effects STATIC ${CMAKE_CURRENT_SOURCE_DIR}/sound_effects.cpp)
target_link_libraries(zorvek_sound_effects PUBLIC zorvek_sound_iface PRIVATE zorvek_sdl_audio PkgConfig::SDL2)
set_target_properties(zorvek_sound_effects PROPERTIES POSITION_INDEPENDENT_CODE ON)

# Music and effects on SDL_mixer.
add_library(zorvek_sound_sdl STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/sound_sdl.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/midi_check.cpp)
target_link_libraries(zorvek_sound_sdl
  PUBLIC zorvek_sound_iface
  PRIVATE zorvek_base zorvek_sdl_audio PkgConfig::SDL2MIX ${CMAKE_DL_LIBS})
set_target_properties(zorvek_sound_sdl PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The modules the programs load at run time, placed next to them.
add_library(zorvek_sound MODULE ${CMAKE_CURRENT_SOURCE_DIR}/sound_module.cpp)
target_link_libraries(zorvek_sound PRIVATE zorvek_sound_effects)
add_library(zorvek_music MODULE ${CMAKE_CURRENT_SOURCE_DIR}/music_module.cpp)
target_link_libraries(zorvek_music PRIVATE zorvek_sound_sdl)
foreach(_module zorvek_sound zorvek_music)
  set_target_properties(${_module} PROPERTIES
    PREFIX "lib" OUTPUT_NAME "${_module}"
    LIBRARY_OUTPUT_DIRECTORY ${ZORVEK_RUNTIME_DIR}
    CXX_VISIBILITY_PRESET hidden)
endforeach()
# Whoever needs the sound modules built depends on this.
add_custom_target(zorvek_sound_modules DEPENDS zorvek_sound zorvek_music)

# The loader: no SDL, only dlopen.
find_package(Threads REQUIRED)
add_library(zorvek_sound_loader STATIC ${CMAKE_CURRENT_SOURCE_DIR}/sound_loader.cpp)
target_link_libraries(zorvek_sound_loader PUBLIC zorvek_sound_iface PRIVATE zorvek_base zorvek_config ${CMAKE_DL_LIBS} Threads::Threads)
