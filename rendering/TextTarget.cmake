# Bitmap fonts and text messages: rendering classes that build on shape objects of scene/.
file(GLOB rendering_text_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/rendering/Text*.cpp)
list(FILTER rendering_text_sources INCLUDE REGEX "/Text(Font|Sign|Provider|Overlay)\\.cpp$")
file(GLOB rendering_text_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/rendering/Text*.h)
list(FILTER rendering_text_headers INCLUDE REGEX "/Text(Font|Sign|Provider|Overlay)\\.h$")
vortall_library(rendering_text SOURCES ${rendering_text_sources} HEADERS ${rendering_text_headers}
                DEPS rendering definition geometry scene)
