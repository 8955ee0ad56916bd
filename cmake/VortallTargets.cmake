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

# vortall_library(NAME SOURCES a.cpp ... HEADERS a.h ... DEPS lib ...)
# A static library of the engine, also known as korvum::NAME. Its headers are included as
# "folder/Class.h": from the source tree when building here, from include/korvum/ once
# installed. Installing it puts the library, its headers and its entry in the korvum package.
function(vortall_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${VORTALL_WARNINGS})
    set(scope PUBLIC)
  else()
    # A folder that holds only headers so far.
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  add_library(korvum::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES OUTPUT_NAME korvum_${name})
  target_sources(${name} ${scope} FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${ARG_HEADERS})
  target_compile_features(${name} ${scope} cxx_std_20)
  target_link_libraries(${name} ${scope} ${ARG_DEPS})
  install(TARGETS ${name} EXPORT korvumTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
          FILE_SET HEADERS DESTINATION ${VORTALL_INSTALL_INCLUDEDIR} COMPONENT Development)
endfunction()

# The korvum package: korvumConfig.cmake, its version file and the exported library targets,
# so that another project finds the installed engine with find_package(korvum).
# Called once, after every vortall_library.
function(vortall_install_package)
  include(CMakePackageConfigHelpers)
  set(destination ${CMAKE_INSTALL_LIBDIR}/cmake/korvum)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/korvumConfig.cmake.in
    ${PROJECT_BINARY_DIR}/korvumConfig.cmake INSTALL_DESTINATION ${destination})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/korvumConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(EXPORT korvumTargets NAMESPACE korvum:: DESTINATION ${destination} COMPONENT Development)
  install(FILES ${PROJECT_BINARY_DIR}/korvumConfig.cmake ${PROJECT_BINARY_DIR}/korvumConfigVersion.cmake
          ${PROJECT_SOURCE_DIR}/cmake/FindLodePNG.cmake
          DESTINATION ${destination} COMPONENT Development)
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
