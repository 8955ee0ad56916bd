#include "RealMesh.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "geometry/Triangle.h"

namespace real_mesh {

std::string directory() {
    std::string cache;
    if (const char* given = std::getenv("VORTALL_MESHES")) {
        cache = given;
    } else if (const char* home = std::getenv("HOME")) {
        cache = std::string(home) + "/.cache/vortall-meshes";
    }
    const std::string meshes = cache + "/meshes";
    if (!std::ifstream(meshes + "/.complete")) {
        std::cerr << "real meshes missing: run bench/fetch-meshes first" << std::endl;
        return {};
    }
    return meshes;
}

const std::vector<std::string>& names() {
    static const std::vector<std::string> all = {
        "armadillo", "bunny00",   "refined_elephant", "diplodocus",    "man",  "ChineseDragon-10kv",
        "camel",     "lion-head", "mannequin-devil",  "fandisk_large", "bear", "Wuson"};
    return all;
}

namespace {
// The next line that is neither blank nor a comment.
bool nextLine(std::istream& in, std::string& line) {
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line[first] != '#') {
            return true;
        }
    }
    return false;
}
} // namespace

bool readOff(const std::string& path, Mesh& mesh) {
    std::ifstream in(path);
    std::string line;
    if (!nextLine(in, line) || line.rfind("OFF", 0) != 0) {
        return false;
    }
    std::istringstream counts(line.substr(3));
    std::size_t points = 0;
    std::size_t faces = 0;
    if (!(counts >> points >> faces)) {
        if (!nextLine(in, line)) {
            return false;
        }
        std::istringstream(line) >> points >> faces;
    }
    mesh = Mesh();
    mesh.positions.reserve(3 * points);
    for (std::size_t i = 0; i < points; ++i) {
        float x = 0, y = 0, z = 0;
        if (!nextLine(in, line) || !(std::istringstream(line) >> x >> y >> z)) {
            return false;
        }
        mesh.positions.insert(mesh.positions.end(), {x, y, z});
    }
    for (std::size_t f = 0; f < faces; ++f) {
        std::istringstream face(nextLine(in, line) ? line : std::string());
        std::size_t corners = 0;
        face >> corners;
        std::vector<uint32_t> index(corners);
        for (uint32_t& i : index) {
            face >> i;
        }
        if (!face || corners < 3) {
            return false;
        }
        for (std::size_t k = 2; k < corners; ++k) {
            mesh.indices.insert(mesh.indices.end(), {index[0], index[k - 1], index[k]});
        }
    }
    return true;
}

namespace {
Mesh subdivide(const Mesh& in) {
    Mesh out;
    out.positions = in.positions;
    std::unordered_map<uint64_t, uint32_t> midpoints;
    auto midpoint = [&](uint32_t a, uint32_t b) {
        const uint64_t key = a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
        auto [it, inserted] = midpoints.emplace(key, static_cast<uint32_t>(out.pointCount()));
        if (inserted) {
            for (int c = 0; c < 3; ++c) {
                out.positions.push_back(0.5f * (in.positions[3 * a + c] + in.positions[3 * b + c]));
            }
        }
        return it->second;
    };
    for (std::size_t t = 0; t < in.triangleCount(); ++t) {
        const uint32_t a = in.indices[3 * t], b = in.indices[3 * t + 1], c = in.indices[3 * t + 2];
        const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
        out.indices.insert(out.indices.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
    }
    return out;
}
} // namespace

const Mesh& load(const std::string& name, int levels) {
    static std::map<std::pair<std::string, int>, Mesh> cache;
    auto found = cache.find({name, levels});
    if (found != cache.end()) {
        return found->second;
    }
    Mesh mesh;
    if (levels == 0) {
        const std::string dir = directory();
        if (!dir.empty() && !readOff(dir + "/" + name + ".off", mesh)) {
            std::cerr << "cannot read " << dir << "/" << name << ".off" << std::endl;
        }
    } else {
        mesh = subdivide(load(name, levels - 1));
    }
    return cache.emplace(std::make_pair(name, levels), std::move(mesh)).first->second;
}

std::unique_ptr<korvum::Shape> toShape(const Mesh& mesh) {
    auto shape = std::make_unique<korvum::Shape>();
    auto point = [&mesh](uint32_t i) {
        return Vector4D(mesh.positions[3 * i], mesh.positions[3 * i + 1], mesh.positions[3 * i + 2], 1.0f);
    };
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        shape->addTriangle(new korvum::Triangle(point(mesh.indices[3 * t]), point(mesh.indices[3 * t + 1]),
                                                point(mesh.indices[3 * t + 2])));
    }
    return shape;
}

bool writeObj(const Mesh& mesh, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < mesh.pointCount(); ++i) {
        std::fprintf(file, "v %.6f %.6f %.6f\n", mesh.positions[3 * i], mesh.positions[3 * i + 1],
                     mesh.positions[3 * i + 2]);
    }
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        std::fprintf(file, "f %u %u %u\n", mesh.indices[3 * t] + 1, mesh.indices[3 * t + 1] + 1,
                     mesh.indices[3 * t + 2] + 1);
    }
    return std::fclose(file) == 0;
}

} // namespace real_mesh
