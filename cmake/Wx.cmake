# wxWidgets as INTERFACE targets, so that only the targets that link them
# see its flags. board and the pixel code of images never do.
set(OpenGL_GL_PREFERENCE LEGACY)
find_package(OpenGL REQUIRED)

# An INTERFACE target `name` for the toolkit's libraries listed after it.
function(zorvek_wx_target name)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${name} INTERFACE ${wxWidgets_DEFINITIONS})
  separate_arguments(_wx_cxx_flags UNIX_COMMAND "${wxWidgets_CXX_FLAGS}")
  target_compile_options(${name} INTERFACE ${_wx_cxx_flags})
  target_link_libraries(${name} INTERFACE ${wxWidgets_LIBRARIES})
endfunction()

zorvek_wx_target(zorvek_wx gl core base html xml)
target_link_libraries(zorvek_wx INTERFACE OpenGL::GL OpenGL::GLU)
# Only the base image handlers and no GUI: for image loading.
zorvek_wx_target(zorvek_wx_image core base)
# The toolkit without OpenGL, for the help viewer's module: what it links is
# loaded with it, and it needs no more than this.
zorvek_wx_target(zorvek_wx_html html core base)
