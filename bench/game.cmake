# The game's step, frame and start-up, on a real window (run under scripts/with-display;
# scripts/bench runs them all).
vortall_bench(game_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_bench.cpp DEPS game glfw)

# The executable's start ended after its first frame (or a simulated session), for
# whole-process timings and memory; a plain program, not a Google Benchmark.
add_executable(vortall_probe ${CMAKE_CURRENT_LIST_DIR}/startup_probe.cpp)
target_compile_options(vortall_probe PRIVATE ${VORTALL_WARNINGS})
target_link_libraries(vortall_probe PRIVATE game glfw)
target_compile_definitions(vortall_probe PRIVATE VORTALL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# Frames of the game against an empty loop, with the engine's OpenGL calls counted: the
# linker routes its entry-point lookups, draws and texture binds through bench/gl_call_counter.
vortall_bench(frame_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/gl_call_counter.cpp
  DEPS game glfw)
target_link_options(frame_bench PRIVATE
  -Wl,--wrap=glfwGetProcAddress -Wl,--wrap=glDrawElements -Wl,--wrap=glBindTexture)

# Floors for the network figures: bare loopback sockets and a plain copy of a state message.
vortall_bench(network_baseline_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/network_baseline_bench.cpp DEPS Threads::Threads)
