# GPU buffers, textures and program switching on a real OpenGL context (run under scripts/with-display).
vortall_bench(rendering_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/rendering_bench.cpp DEPS rendering glfw)
