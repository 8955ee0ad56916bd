# Bitmap fonts and text messages: rendering classes that build on shape objects of scene/.
file(GLOB rendering_text_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/rendering/Text*.cpp)
list(FILTER rendering_text_sources INCLUDE REGEX "/Text(Font|Sign|Provider|Overlay)\\.cpp$")
vortall_library(rendering_text SOURCES ${rendering_text_sources} DEPS rendering definition geometry scene)
