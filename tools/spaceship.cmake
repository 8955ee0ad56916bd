# Spaceship model, textured from the atlas "hull".
add_executable(generate_spaceship ${CMAKE_CURRENT_LIST_DIR}/ShipGenerator.cpp)
target_compile_options(generate_spaceship PRIVATE ${VORTALL_WARNINGS})
target_link_libraries(generate_spaceship PRIVATE foundation)
