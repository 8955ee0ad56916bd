# Texture atlas of the spaceship.
add_executable(generate_textures ${CMAKE_CURRENT_LIST_DIR}/TextureGenerator.cpp)
target_compile_options(generate_textures PRIVATE ${VORTALL_WARNINGS})
target_include_directories(generate_textures PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(generate_textures PRIVATE lodepng)
