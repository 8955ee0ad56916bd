# "cmake --build <dir> --target regenerate_data" rewrites the generated files of data/.
# tests/tools checks that the committed files are what the generators write.
add_custom_target(regenerate_data
  COMMAND generate_asteroids ${PROJECT_SOURCE_DIR}/data
  COMMAND generate_spaceship ${PROJECT_SOURCE_DIR}/data
  COMMAND generate_font ${VORTALL_FONT_SOURCE} ${PROJECT_SOURCE_DIR}/data
  COMMENT "Regenerating the models and the font in data/")
