# Helpers shared by the subsystem CMake files.

# Editions: the shared GUI sources are compiled once per edition.
set(ZORVEK_EDITIONS 2d 3d)

# zorvek_edition_library(<name> <sources...>) makes <name>_2d and <name>_3d,
# the second with ZORVEK_3D defined, both with src/ on the include path.
function(zorvek_edition_library name)
  foreach(ed ${ZORVEK_EDITIONS})
    add_library(${name}_${ed} STATIC ${ARGN})
    target_include_directories(${name}_${ed} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    if(ed STREQUAL "3d")
      target_compile_definitions(${name}_${ed} PUBLIC ZORVEK_3D=1)
    else()
      target_compile_definitions(${name}_${ed} PUBLIC ZORVEK_2D=1)
    endif()
  endforeach()
endfunction()

# gtest_discover_tests passes on one ENVIRONMENT entry only (a list is split
# into separate properties), so each test program gets just the source
# folder that way; the GUI programs set the rest of their environment in
# RunGuiTests.

# zorvek_test(<target> <sources...>) builds a GoogleTest program and registers
# its cases with CTest. Headless: runs without a display.
function(zorvek_test target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "ZORVEK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
endfunction()

# zorvek_gui_test(<target> <sources...>) for tests that open real windows:
# run one at a time under Xvfb (wxUIActionSimulator uses global input state),
# each with a time limit so that a stray modal dialog fails instead of hanging.
function(zorvek_gui_test target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZORVEK_RUNTIME_DIR})
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${ZORVEK_RUNTIME_DIR}
    PROPERTIES RUN_SERIAL TRUE TIMEOUT 120 LABELS gui
      ENVIRONMENT "ZORVEK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
endfunction()

# Copies data/ next to the programs at build time.
function(zorvek_copy_data)
  add_custom_target(zorvek_data ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data ${ZORVEK_RUNTIME_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${ZORVEK_RUNTIME_DIR}/doc/README.md
    COMMENT "Placing the data folders next to the programs")
endfunction()
