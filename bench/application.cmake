# World culling and picking over a field of objects.
vortall_bench(application_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/application_bench.cpp DEPS application)
