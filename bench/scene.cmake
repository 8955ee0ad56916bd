# Loading a large OBJ model through the engine's loader, next to tinyobjloader parsing the same
# file (benchmark-only dependency). Needs a display: run under scripts/with-display.
find_package(tinyobjloader REQUIRED)
vortall_bench(scene_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/geometry/RealMesh.cpp
  DEPS scene glfw tinyobjloader::tinyobjloader)
# Peak memory of one OBJ load in a process of its own (engine or tinyobjloader).
vortall_bench(obj_memory_probe SOURCES ${CMAKE_CURRENT_LIST_DIR}/obj_memory_probe.cpp
  DEPS scene glfw tinyobjloader::tinyobjloader)
