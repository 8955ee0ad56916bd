vortall_bench(definition_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/definition_bench.cpp DEPS definition)
