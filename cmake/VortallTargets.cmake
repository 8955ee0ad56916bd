# Shared helpers for the project's targets.

set(VORTALL_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

if(VORTALL_SANITIZER STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(VORTALL_SANITIZER STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT VORTALL_SANITIZER STREQUAL "")
  message(FATAL_ERROR "VORTALL_SANITIZER must be empty, address or thread")
endif()

# vortall_library(NAME SOURCES a.cpp ... DEPS lib ...)
# A static library of the engine; headers are included as "folder/Class.h".
function(vortall_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    # A folder that holds only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VORTALL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# vortall_test(NAME LABEL label SOURCES a.cpp ... DEPS lib ... [GL] [PROCESSORS n])
# A GoogleTest executable registered with CTest under one label.
# GL tests need a display: the test command starts Xvfb when there is none.
# PROCESSORS: cores each test keeps busy (tests that run whole games with their own display),
# so that a parallel ctest does not overload the machine.
function(vortall_test name)
  cmake_parse_arguments(ARG "GL" "LABEL;PROCESSORS" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_PROCESSORS)
    set(ARG_PROCESSORS 1)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VORTALL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gtest_main GTest::gmock)
  if(ARG_GL)
    target_link_libraries(${name} PRIVATE test_support_gl)
  endif()
  target_compile_definitions(${name} PRIVATE
    VORTALL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VORTALL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300 PROCESSORS ${ARG_PROCESSORS})
endfunction()
