vortall_bench(foundation_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/FoundationBench.cpp DEPS foundation)
