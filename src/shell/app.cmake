# The application and its main frame over the command layer, and the
# program itself. Included from this folder's CMakeLists.txt.
# The command line: the toolkit's base only, so it can be tested headless.
add_library(zorvek_command_line STATIC ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp)
target_include_directories(zorvek_command_line PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(zorvek_command_line PUBLIC zorvek_wx)

add_library(zorvek_app_2d STATIC
  ${CMAKE_CURRENT_LIST_DIR}/my_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/my_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolbar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_preload.cpp)
target_link_libraries(zorvek_app_2d PUBLIC zorvek_commands_2d zorvek_dialogs_2d zorvek_sound_loader zorvek_command_line
  zorvek_wx)
target_precompile_headers(zorvek_app_2d REUSE_FROM zorvek_wx_pch)

add_executable(zorvek2d ${CMAKE_CURRENT_LIST_DIR}/zorvek_main.cpp)
target_link_libraries(zorvek2d PRIVATE zorvek_app_2d)
target_precompile_headers(zorvek2d REUSE_FROM zorvek_wx_pch)
add_dependencies(zorvek2d zorvek_data zorvek_sound)
