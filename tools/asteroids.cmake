# Asteroid models from the engine's value noise.
add_executable(generate_asteroids ${CMAKE_CURRENT_LIST_DIR}/AsteroidGenerator.cpp)
target_compile_options(generate_asteroids PRIVATE ${VORTALL_WARNINGS})
target_link_libraries(generate_asteroids PRIVATE foundation)
