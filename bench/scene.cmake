# Loading a large OBJ model through the engine's loader, next to tinyobjloader parsing the same
# file (benchmark-only dependency). Needs a display: run under scripts/with-display.
find_package(tinyobjloader REQUIRED)
vortall_bench(scene_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_bench.cpp
  DEPS scene glfw tinyobjloader::tinyobjloader)
