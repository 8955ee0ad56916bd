#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Shape.h"

// Real meshes for the benchmarks: scanned models from Debian packages, fetched by
// bench/fetch-meshes into a cache outside the repository, and subdivided to reach larger sizes.
namespace real_mesh {

struct Mesh {
    std::vector<float> positions;  // x, y, z per point
    std::vector<uint32_t> indices; // 3 per triangle
    std::size_t pointCount() const { return positions.size() / 3; }
    std::size_t triangleCount() const { return indices.size() / 3; }
};

// The cache of fetched meshes ($VORTALL_MESHES/meshes, else ~/.cache/vortall-meshes/meshes);
// empty with a message on standard error when bench/fetch-meshes has not been run.
std::string directory();
// The meshes every benchmark goes through, by file name without ".off".
const std::vector<std::string>& names();
// Reads an OFF file (polygons cut into fans); false when it cannot be read.
bool readOff(const std::string& path, Mesh& mesh);
// The named mesh from the cache, subdivided `levels` times (each level splits every triangle
// into four at its edge midpoints, so the points grow about four times). Cached per process.
const Mesh& load(const std::string& name, int levels);
// A triangle soup shape of the mesh's triangles.
std::unique_ptr<korvum::Shape> toShape(const Mesh& mesh);
// Writes the mesh as an OBJ file of "v x y z" and "f a b c" lines.
bool writeObj(const Mesh& mesh, const std::string& path);

} // namespace real_mesh
