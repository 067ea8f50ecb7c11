# The application and its main frame over the command layer, and the
# programs themselves, one per edition. Included from this folder's CMakeLists.txt.
set(_app_sources
  ${CMAKE_CURRENT_LIST_DIR}/my_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/my_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolbar.cpp)
add_library(zorvek_app_2d STATIC ${_app_sources} ${CMAKE_CURRENT_LIST_DIR}/image_preload.cpp)
add_library(zorvek_app_3d STATIC ${_app_sources})
foreach(ed 2d 3d)
  target_link_libraries(zorvek_app_${ed} PUBLIC zorvek_commands_${ed} zorvek_dialogs_${ed} zorvek_sound_loader zorvek_wx)
  target_precompile_headers(zorvek_app_${ed} REUSE_FROM zorvek_wx_pch)

  add_executable(zorvek${ed} ${CMAKE_CURRENT_LIST_DIR}/zorvek_main.cpp)
  target_link_libraries(zorvek${ed} PRIVATE zorvek_app_${ed})
  target_precompile_headers(zorvek${ed} REUSE_FROM zorvek_wx_pch)
  add_dependencies(zorvek${ed} zorvek_data zorvek_sound)
endforeach()
