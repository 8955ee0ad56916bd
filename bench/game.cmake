# The game's step, frame and start-up, on a real window (run under scripts/with-display;
# scripts/bench runs them all).
vortall_bench(game_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_bench.cpp DEPS game glfw)
