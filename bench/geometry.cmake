# Detail reduction and point merging on generated asteroid meshes and on real scanned meshes
# (bench/fetch-meshes), next to meshoptimizer's simplifier.
find_package(meshoptimizer REQUIRED)
vortall_bench(geometry_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/geometry/GeometryBench.cpp ${CMAKE_CURRENT_LIST_DIR}/geometry/AsteroidMesh.cpp
    ${CMAKE_CURRENT_LIST_DIR}/geometry/RealMesh.cpp ${CMAKE_CURRENT_LIST_DIR}/geometry/RealMeshBench.cpp
  DEPS geometry meshoptimizer::meshoptimizer)
