// Peak memory of loading one OBJ model, in a process of its own:
//
//   scripts/with-display build/bench/bench/obj_memory_probe [--tinyobj] FILE.obj
//
// Loads FILE.obj with the engine's loader (or, with --tinyobj, parses it with tinyobjloader
// and builds the same indexed GPU arrays) after a hidden OpenGL context is up, and prints the
// peak resident set before and after the load, the number of faces and the growth per face.
#include "bench/HiddenContext.h"
#include "rendering/GLBaseStructure.h"
#include "rendering/GPattern.h"
#include "scene/IObject3D.h"
#include "scene/LoaderFormatOBJ.h"

#include <sys/resource.h>
#include <tiny_obj_loader.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool loadWithEngine(const std::filesystem::path& file) {
    std::ostringstream sink;
    std::streambuf* previous = std::cout.rdbuf(sink.rdbuf());
    korvum::LoaderFormatOBJ loader;
    loader.path = file.parent_path().string() + "/";
    std::istringstream list(file.filename().string());
    const bool ok = loader.load(list);
    bool compound = false;
    std::unique_ptr<korvum::IObject3D> object(loader.feedObject(compound));
    std::cout.rdbuf(previous);
    return ok && object != nullptr;
}

bool loadWithTinyObj(const std::filesystem::path& file) {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning;
    std::string error;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, file.c_str(),
                          file.parent_path().c_str(), true)) {
        return false;
    }
    std::unordered_map<uint64_t, uint32_t> vertexOf;
    std::vector<GPattern> vertices;
    std::vector<uint32_t> indices;
    for (const tinyobj::shape_t& shape : shapes) {
        for (const tinyobj::index_t& corner : shape.mesh.indices) {
            const uint64_t key = (uint64_t(uint32_t(corner.vertex_index)) << 42) ^
                                 (uint64_t(uint32_t(corner.normal_index + 1)) << 21) ^
                                 uint64_t(uint32_t(corner.texcoord_index + 1));
            auto [it, added] = vertexOf.emplace(key, static_cast<uint32_t>(vertices.size()));
            if (added) {
                GPattern v{};
                v.x = attrib.vertices[3 * static_cast<std::size_t>(corner.vertex_index)];
                v.y = attrib.vertices[3 * static_cast<std::size_t>(corner.vertex_index) + 1];
                v.z = attrib.vertices[3 * static_cast<std::size_t>(corner.vertex_index) + 2];
                vertices.push_back(v);
            }
            indices.push_back(it->second);
        }
    }
    GLBaseStructure structure;
    auto* patterns = new GPattern[vertices.size()];
    std::copy(vertices.begin(), vertices.end(), patterns);
    auto* indexArray = new uint32_t[indices.size()];
    std::copy(indices.begin(), indices.end(), indexArray);
    return structure.make(patterns, static_cast<int>(vertices.size()), indexArray,
                          static_cast<int>(indices.size()));
}

// Faces of the file: its "f" lines cut into fans.
std::size_t countFaces(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "r");
    std::size_t faces = 0;
    char line[4096];
    while (in != nullptr && std::fgets(line, sizeof line, in) != nullptr) {
        if (line[0] == 'f' && line[1] == ' ') {
            std::size_t corners = 0;
            for (char* token = std::strtok(line + 2, " \t\r\n"); token != nullptr;
                 token = std::strtok(nullptr, " \t\r\n")) {
                ++corners;
            }
            faces += corners >= 3 ? corners - 2 : 0;
        }
    }
    if (in != nullptr) {
        std::fclose(in);
    }
    return faces;
}

} // namespace

int main(int argc, char** argv) {
    const bool tinyobj = argc == 3 && std::strcmp(argv[1], "--tinyobj") == 0;
    if (argc != (tinyobj ? 3 : 2)) {
        std::cerr << "usage: obj_memory_probe [--tinyobj] FILE.obj" << std::endl;
        return 2;
    }
    const std::filesystem::path file = std::filesystem::absolute(argv[argc - 1]);
    const std::size_t faces = countFaces(file);
    if (!benchsupport::hiddenContextReady(64, "obj memory probe")) {
        std::cerr << "no OpenGL context (run under scripts/with-display)" << std::endl;
        return 1;
    }
    const long before = peakKilobytes();
    const bool ok = tinyobj ? loadWithTinyObj(file) : loadWithEngine(file);
    const long after = peakKilobytes();
    if (!ok) {
        std::cerr << "the load failed" << std::endl;
        return 1;
    }
    std::cout << "loader " << (tinyobj ? "tinyobjloader" : "engine") << "\n"
              << "faces " << faces << "\n"
              << "peak_rss_before_kb " << before << "\n"
              << "peak_rss_after_kb " << after << "\n"
              << "bytes_per_face "
              << (faces > 0 ? 1024.0 * static_cast<double>(after - before) / static_cast<double>(faces) : 0.0)
              << std::endl;
    return 0;
}
