# Bitmap font "Arial" rendered from Liberation Sans.
find_package(Freetype REQUIRED)
add_executable(generate_font ${CMAKE_CURRENT_LIST_DIR}/FontGenerator.cpp)
target_compile_options(generate_font PRIVATE ${VORTALL_WARNINGS})
target_link_libraries(generate_font PRIVATE Freetype::Freetype LodePNG::LodePNG)
set(VORTALL_FONT_SOURCE /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
    CACHE FILEPATH "Font file the bitmap font \"Arial\" is rendered from")
