# wxWidgets as an INTERFACE target, so that only the targets that link it
# see its flags. board and the pixel code of images never do.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS gl core base html xml)
set(OpenGL_GL_PREFERENCE LEGACY)
find_package(OpenGL REQUIRED)

add_library(zorvek_wx INTERFACE)
target_include_directories(zorvek_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(zorvek_wx INTERFACE ${wxWidgets_DEFINITIONS})
separate_arguments(_wx_cxx_flags UNIX_COMMAND "${wxWidgets_CXX_FLAGS}")
target_compile_options(zorvek_wx INTERFACE ${_wx_cxx_flags})
target_link_libraries(zorvek_wx INTERFACE ${wxWidgets_LIBRARIES} OpenGL::GL OpenGL::GLU)

# Only the base image handlers and no GUI: for image loading.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
add_library(zorvek_wx_image INTERFACE)
target_include_directories(zorvek_wx_image SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(zorvek_wx_image INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(zorvek_wx_image INTERFACE ${_wx_cxx_flags})
target_link_libraries(zorvek_wx_image INTERFACE ${wxWidgets_LIBRARIES})

# The toolkit without OpenGL, for the help viewer's module: what it links is
# loaded with it, and it needs no more than this.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS html core base)
add_library(zorvek_wx_html INTERFACE)
target_include_directories(zorvek_wx_html SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(zorvek_wx_html INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(zorvek_wx_html INTERFACE ${_wx_cxx_flags})
target_link_libraries(zorvek_wx_html INTERFACE ${wxWidgets_LIBRARIES})
