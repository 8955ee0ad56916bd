// Loading a large OBJ model: the engine's loader (text scan, triangles, point merge, GPU
// upload) and its text scan alone, side by side with tinyobjloader parsing the same file.
// The model is a generated grid of about one million triangles in a temporary directory.
#include "bench/HiddenContext.h"
#include "bench/geometry/RealMesh.h"
#include "geometry/Shape.h"
#include "geometry/ShapeIndexed.h"
#include "geometry/Triangle.h"
#include "rendering/BaseGL.h"
#include "rendering/GLBaseStructure.h"
#include "rendering/GPattern.h"
#include "rendering/OpenGLError.h"
#include "rendering/Shader.h"
#include "rendering/ShaderProgram.h"
#include "rendering/ShaderProgramManagerBase.h"
#include "rendering/TextureManager.h"
#include "scene/IObject3D.h"
#include "scene/LoaderFormatOBJ.h"
#include "scene/ObjText.h"
#include "scene/ShapeIndexed3D.h"

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using korvum::ObjText;

constexpr int GRID = 708; // 708 x 708 points, 2 x 707 x 707 = 999,698 triangles
constexpr int64_t TRIANGLES = 2LL * (GRID - 1) * (GRID - 1);

std::filesystem::path modelDirectory() {
    static const std::filesystem::path directory = [] {
        auto path = std::filesystem::temp_directory_path() / "vortall_scene_bench";
        std::filesystem::create_directories(path);
        return path;
    }();
    return directory;
}

// Writes the grid once per run: a gently waved surface, six decimals per coordinate.
const std::string& modelFile() {
    static const std::string file = [] {
        const std::filesystem::path path = modelDirectory() / "grid.obj";
        std::FILE* out = std::fopen(path.c_str(), "w");
        std::fprintf(out, "# %d x %d point grid\no grid\n", GRID, GRID);
        for (int j = 0; j < GRID; ++j) {
            for (int i = 0; i < GRID; ++i) {
                std::fprintf(out, "v %.6f %.6f %.6f\n", i * 0.1,
                             0.3 * std::sin(i * 0.05) * std::cos(j * 0.07), j * 0.1);
            }
        }
        for (int j = 0; j + 1 < GRID; ++j) {
            for (int i = 0; i + 1 < GRID; ++i) {
                const int a = j * GRID + i + 1;
                std::fprintf(out, "f %d %d %d\nf %d %d %d\n", a, a + GRID, a + GRID + 1, a, a + GRID + 1,
                             a + 1);
            }
        }
        std::fclose(out);
        return path.string();
    }();
    return file;
}

std::string readAll(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool contextReady() {
    static const bool ready = [] {
        if (!benchsupport::hiddenContextReady(64, "scene bench")) {
            return false;
        }
        korvum::ShaderProgramManager::getInstance()->setPath(VORTALL_SOURCE_DIR "/tests/scene/data/Shaders/");
        return true;
    }();
    return ready;
}

void setThroughput(benchmark::State& state, std::size_t bytes) {
    state.SetItemsProcessed(state.iterations() * TRIANGLES);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    state.counters["triangles"] = static_cast<double>(TRIANGLES);
}

// The loader's text scan alone: every line split, "v" values and face corners read with the
// loader's own scanning, stored as the loader stores them, no triangles built.
struct Scanned {
    std::vector<Vector4D> positions;
    std::vector<ObjText::Corner> corners;
};

void scan(const std::string& text, Scanned& out) {
    out.positions.clear();
    out.corners.clear();
    ObjText::forEachLine(text, [&](std::string_view line) {
        std::size_t keywordEnd = line.find(' ');
        if (keywordEnd == std::string_view::npos) {
            keywordEnd = line.size();
        }
        const std::string_view keyword = line.substr(0, keywordEnd);
        if (keyword == "v") {
            Vector4D point;
            ObjText::readPoint(line, keywordEnd, point);
            out.positions.push_back(point);
        } else if (keyword == "f") {
            std::size_t position = keywordEnd;
            ObjText::Corner corner;
            while (ObjText::readCorner(line, position, corner) == ObjText::CornerResult::Read) {
                out.corners.push_back(corner);
            }
        }
        return true;
    });
}

void BM_ObjTextScan(benchmark::State& state) {
    const std::string& file = modelFile();
    Scanned scanned;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The file is read inside the loop, as both loaders do.
        const std::string text = readAll(file);
        bytes = text.size();
        scan(text, scanned);
        benchmark::DoNotOptimize(scanned.corners.data());
    }
    setThroughput(state, bytes);
}
BENCHMARK(BM_ObjTextScan)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TinyObjLoaderParse(benchmark::State& state) {
    const std::string& file = modelFile();
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warning;
        std::string error;
        const bool ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, file.c_str(),
                                         modelDirectory().c_str(), true);
        if (!ok || shapes.empty()) {
            state.SkipWithError("tinyobjloader failed");
            return;
        }
        benchmark::DoNotOptimize(attrib.vertices.data());
    }
    setThroughput(state, std::filesystem::file_size(file));
}
BENCHMARK(BM_TinyObjLoaderParse)->Unit(benchmark::kMillisecond)->Iterations(5);

// The scan, then the triangles added to a shape: to a plain Shape (triangle objects only) or
// to an indexed shape (with the point merge), as the loader does for a model without UV
// coordinates. No GPU upload.
template <typename ShapeKind> void BM_ScanAndTriangles(benchmark::State& state) {
    const std::string& file = modelFile();
    Scanned scanned;
    const Vector4D zero;
    auto at = [&](int index) -> const Vector4D& {
        return index >= 1 && static_cast<std::size_t>(index) <= scanned.positions.size()
                   ? scanned.positions[static_cast<std::size_t>(index) - 1]
                   : zero;
    };
    for (auto _ : state) {
        scan(readAll(file), scanned);
        auto shape = std::make_unique<ShapeKind>();
        for (std::size_t k = 0; k + 2 < scanned.corners.size(); k += 3) {
            shape->addTriangle(new korvum::Triangle(
                at(scanned.corners[k].position), at(scanned.corners[k + 1].position),
                at(scanned.corners[k + 2].position), nullptr, nullptr, nullptr, nullptr));
        }
        benchmark::DoNotOptimize(shape->getTriangleCount());
        state.PauseTiming(); // freeing a million triangles is not part of loading
        shape.reset();
        state.ResumeTiming();
    }
    setThroughput(state, std::filesystem::file_size(file));
}
BENCHMARK(BM_ScanAndTriangles<korvum::Shape>)
    ->Name("BM_ScanAndTriangles")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ScanAndTriangles<korvum::ShapeIndexed>)
    ->Name("BM_ScanAndMerge")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The whole load: material file look-up, scan, triangles, point merge, resting on the lowest
// point, GPU arrays and upload, limits.
void BM_LoaderFormatOBJLoad(benchmark::State& state) {
    if (!contextReady()) {
        state.SkipWithError("no OpenGL context (run under scripts/with-display)");
        return;
    }
    const std::string& file = modelFile();
    for (auto _ : state) {
        std::ostringstream sink;
        std::streambuf* previous = std::cout.rdbuf(sink.rdbuf());
        korvum::LoaderFormatOBJ loader;
        loader.path = modelDirectory().string() + "/";
        std::istringstream list("grid.obj");
        const bool ok = loader.load(list);
        bool compound = false;
        std::unique_ptr<korvum::IObject3D> object(loader.feedObject(compound));
        std::cout.rdbuf(previous);
        if (!ok || !object) {
            state.SkipWithError("the loader failed");
            return;
        }
        state.PauseTiming();
        object.reset();
        state.ResumeTiming();
    }
    setThroughput(state, std::filesystem::file_size(file));
}
BENCHMARK(BM_LoaderFormatOBJLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// Real scanned meshes (bench/fetch-meshes) written as OBJ files: the bunny (75,408 faces), the
// armadillo subdivided once (208,000) and the bunny subdivided twice (1,206,528).
struct RealFile {
    const char* mesh;
    int levels;
};
constexpr RealFile realFiles[] = {{"bunny00", 0}, {"armadillo", 1}, {"bunny00", 2}};

void realFileArguments(benchmark::internal::Benchmark* b) {
    b->ArgName("file");
    for (int i = 0; i < static_cast<int>(std::size(realFiles)); ++i) {
        b->Arg(i);
    }
    b->Unit(benchmark::kMillisecond);
    b->Iterations(3);
}

// The OBJ file name (in modelDirectory()) of a real mesh, written once per run; empty when
// the meshes were not fetched.
std::string realFileName(int index, std::size_t& faces) {
    const RealFile& file = realFiles[index];
    const real_mesh::Mesh& mesh = real_mesh::load(file.mesh, file.levels);
    faces = mesh.triangleCount();
    if (faces == 0) {
        return {};
    }
    const std::string name = std::string(file.mesh) + "_" + std::to_string(file.levels) + ".obj";
    const std::filesystem::path path = modelDirectory() / name;
    if (!std::filesystem::exists(path) && !real_mesh::writeObj(mesh, path.string())) {
        return {};
    }
    return name;
}

// tinyobjloader's parse, then the indexing a renderer does (one vertex per distinct corner
// index triple, 32-bit indices) and the upload of the same GPU arrays as the engine's.
void BM_RealTinyObjLoad(benchmark::State& state) {
    std::size_t faces = 0;
    const std::string name = realFileName(static_cast<int>(state.range(0)), faces);
    if (name.empty() || !contextReady()) {
        state.SkipWithError(
            "real meshes or OpenGL context missing (bench/fetch-meshes, scripts/with-display)");
        return;
    }
    const std::string file = (modelDirectory() / name).string();
    auto loadOnce = [&file]() {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warning;
        std::string error;
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, file.c_str(),
                              modelDirectory().c_str(), true) ||
            shapes.empty()) {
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
    };
    // One load before timing: the file in the page cache and the driver's threads started.
    if (!loadOnce()) {
        state.SkipWithError("tinyobjloader failed");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(loadOnce());
    }
    state.counters["faces"] = static_cast<double>(faces);
}
BENCHMARK(BM_RealTinyObjLoad)->Apply(realFileArguments);

// FNV-1a of the GPU vertex records and indices of a loaded indexed model, cut to the 48 bits a
// counter shows exactly: the same figure before and after a change means the same result.
uint64_t gpuArraysFingerprint(const korvum::IObject3D& object) {
    const auto* shape = dynamic_cast<const korvum::ShapeIndexed3D*>(&object);
    if (shape == nullptr) {
        return 0;
    }
    uint64_t hash = 0xCBF29CE484222325ull;
    auto mix = [&hash](const void* bytes, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < size; ++i) {
            hash = (hash ^ p[i]) * 0x100000001B3ull;
        }
    };
    const GLBaseStructure* structure = shape->getStructure();
    mix(structure->getPatterns(), shape->getShapeIndexed()->getPointCount() * sizeof(GPattern));
    mix(structure->getIndices(), static_cast<std::size_t>(structure->getIndexCount()) * sizeof(uint32_t));
    return hash & ((uint64_t{1} << 48) - 1);
}

// The engine's whole load of the same files, as BM_LoaderFormatOBJLoad.
void BM_RealLoaderFormatOBJLoad(benchmark::State& state) {
    std::size_t faces = 0;
    const std::string name = realFileName(static_cast<int>(state.range(0)), faces);
    if (name.empty() || !contextReady()) {
        state.SkipWithError(
            "real meshes or OpenGL context missing (bench/fetch-meshes, scripts/with-display)");
        return;
    }
    auto loadOnce = [&name]() {
        std::ostringstream sink;
        std::streambuf* previous = std::cout.rdbuf(sink.rdbuf());
        korvum::LoaderFormatOBJ loader;
        loader.path = modelDirectory().string() + "/";
        std::istringstream list(name);
        const bool ok = loader.load(list);
        bool compound = false;
        std::unique_ptr<korvum::IObject3D> object(loader.feedObject(compound));
        std::cout.rdbuf(previous);
        return ok && object ? std::move(object) : nullptr;
    };
    const std::unique_ptr<korvum::IObject3D> first = loadOnce();
    if (!first) {
        state.SkipWithError("the loader failed");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<korvum::IObject3D> object = loadOnce();
        state.PauseTiming(); // freeing the model is not part of loading
        object.reset();
        state.ResumeTiming();
    }
    state.counters["faces"] = static_cast<double>(faces);
    state.counters["fingerprint"] = static_cast<double>(gpuArraysFingerprint(*first));
}
BENCHMARK(BM_RealLoaderFormatOBJLoad)->Apply(realFileArguments);

} // namespace
