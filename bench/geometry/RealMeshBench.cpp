// Detail reduction and point merging on real scanned meshes (see bench/fetch-meshes), next to
// meshoptimizer's simplifier on the same indexed mesh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <iostream>
#include <unordered_set>
#include <vector>

#include <meshoptimizer.h>

#include "AsteroidMesh.h"
#include "RealMesh.h"
#include "foundation/Random.h"
#include "geometry/ShapeIndexed.h"

using korvum::Random;
using korvum::ShapeIndexed;

namespace {

// Every mesh as it is, and the armadillo (26,002 points) and the bunny (37,706) subdivided once
// and twice: about 100k and 400k, 150k and 600k points.
void realMeshes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"mesh", "levels"});
    for (int mesh = 0; mesh < static_cast<int>(real_mesh::names().size()); ++mesh) {
        b->Args({mesh, 0});
    }
    for (int levels : {1, 2}) {
        b->Args({0, levels});
        b->Args({1, levels});
    }
    b->Unit(benchmark::kMillisecond);
}

const real_mesh::Mesh& meshOf(const benchmark::State& state) {
    return real_mesh::load(real_mesh::names()[static_cast<std::size_t>(state.range(0))],
                           static_cast<int>(state.range(1)));
}

std::unique_ptr<ShapeIndexed> indexedOf(const real_mesh::Mesh& mesh) {
    const auto soup = real_mesh::toShape(mesh);
    return std::make_unique<ShapeIndexed>(*soup, 1.0f);
}

// Triangles whose three shared points are those of an earlier triangle (in any order). Counted
// in one sorted array rather than a node per triangle: freeing that many small blocks just before
// the timed part would leave the allocator's clean-up of them to the code being measured.
std::size_t duplicateTriangles(const ShapeIndexed& shape) {
    std::vector<std::array<const void*, 3>> corners;
    corners.reserve(shape.getTriangleCount());
    for (const korvum::Triangle* t : shape.getTriangles()) {
        std::array<const void*, 3> sorted = {t->getPoint(0), t->getPoint(1), t->getPoint(2)};
        std::sort(sorted.begin(), sorted.end());
        corners.push_back(sorted);
    }
    std::sort(corners.begin(), corners.end());
    return corners.size() -
           static_cast<std::size_t>(std::unique(corners.begin(), corners.end()) - corners.begin());
}

// FNV-1a over the surviving points' values in points order, cut to 32 bits so that it reads
// exactly as a counter: equal figures from two versions mean the same points survived.
double survivorsFingerprint(const ShapeIndexed& shape) {
    uint64_t hash = 14695981039346656037ull;
    shape.forEachNode([&hash](const korvum::ShapeNode* node) {
        const Vector4D& p = *node->getCenter();
        for (float value : {p.x, p.y, p.z, p.w}) {
            unsigned char bytes[sizeof value];
            std::memcpy(bytes, &value, sizeof value);
            for (unsigned char byte : bytes) {
                hash = (hash ^ byte) * 1099511628211ull;
            }
        }
    });
    return static_cast<double>(hash & 0xffffffffu);
}

class QuietOutput {
public:
    QuietOutput() : previous(std::cout.rdbuf(nullptr)) {}
    ~QuietOutput() { std::cout.rdbuf(previous); }

private:
    std::streambuf* previous;
};

bool skipWithoutMeshes(benchmark::State& state, const real_mesh::Mesh& mesh) {
    if (mesh.triangleCount() == 0) {
        state.SkipWithError("real meshes missing: run bench/fetch-meshes");
        return true;
    }
    return false;
}

void BM_RealReduceDetailHalf(benchmark::State& state) {
    const real_mesh::Mesh& mesh = meshOf(state);
    if (skipWithoutMeshes(state, mesh)) {
        return;
    }
    std::size_t before = 0;
    std::size_t after = 0;
    std::size_t duplicatesBefore = 0;
    std::size_t duplicatesAfter = 0;
    double fingerprint = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto shape = indexedOf(mesh);
        before = shape->getPointCount();
        duplicatesBefore = duplicateTriangles(*shape);
        Random::restart();
        state.ResumeTiming();
        {
            QuietOutput quiet;
            benchmark::DoNotOptimize(shape->reduceDetail(0.5f));
        }
        state.PauseTiming();
        after = shape->getPointCount();
        duplicatesAfter = duplicateTriangles(*shape);
        fingerprint = survivorsFingerprint(*shape);
        shape.reset();
        state.ResumeTiming();
    }
    state.counters["points"] = static_cast<double>(before);
    state.counters["left"] = static_cast<double>(after);
    state.counters["dupBefore"] = static_cast<double>(duplicatesBefore);
    state.counters["dupAfter"] = static_cast<double>(duplicatesAfter);
    state.counters["fingerprint"] = fingerprint;
}
BENCHMARK(BM_RealReduceDetailHalf)->Apply(realMeshes);

// meshoptimizer's simplifier down to half the triangles of a real mesh's indexed copy.
class MeshoptHalving {
public:
    explicit MeshoptHalving(const real_mesh::Mesh& source)
        : mesh(asteroid_mesh::flatten(*indexedOf(source))), result(mesh.indices.size()) {}

    // The indices written into result().
    std::size_t run() {
        const std::size_t written =
            meshopt_simplify(result.data(), mesh.indices.data(), mesh.indices.size(), mesh.positions.data(),
                             vertexCount(), 3 * sizeof(float), mesh.indices.size() / 2, 1.0f, 0, nullptr);
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
        return written;
    }
    std::size_t vertexCount() const { return mesh.positions.size() / 3; }
    const std::vector<uint32_t>& indices() const { return result; }

private:
    asteroid_mesh::FlatMesh mesh;
    std::vector<uint32_t> result;
};

void BM_RealMeshoptSimplifyHalf(benchmark::State& state) {
    const real_mesh::Mesh& source = meshOf(state);
    if (skipWithoutMeshes(state, source)) {
        return;
    }
    MeshoptHalving halving(source);
    std::size_t written = 0;
    for (auto _ : state) {
        written = halving.run();
    }
    const std::vector<uint32_t>& result = halving.indices();
    std::unordered_set<uint32_t> used(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(written));
    state.counters["points"] = static_cast<double>(halving.vertexCount());
    state.counters["left"] = static_cast<double>(used.size());
}
BENCHMARK(BM_RealMeshoptSimplifyHalf)->Apply(realMeshes);

// The halving and meshoptimizer's simplifier timed in turn within each iteration, on the same
// mesh: a shared machine's speed drifts by up to a third within seconds, and a ratio of two
// separate runs carries that drift. Each iteration gives one ratio from two runs a few
// milliseconds apart; the counters are medians over the iterations. The order alternates, so that
// neither side always finds the caches the other left. The reported time is the halving's. The
// indexed copy the halving works on is timed as well (copyMs, and copyRatio: copy ÷ halving).
void BM_RealHalvingOverMeshopt(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const real_mesh::Mesh& source = meshOf(state);
    if (skipWithoutMeshes(state, source)) {
        return;
    }
    MeshoptHalving meshoptHalving(source);
    auto simplify = [&meshoptHalving] {
        const Clock::time_point start = Clock::now();
        meshoptHalving.run();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<double> copies;
    std::vector<double> halvings;
    std::vector<double> simplifications;
    std::vector<double> ratios;
    std::vector<double> copyRatios;
    for (auto _ : state) {
        const auto soup = real_mesh::toShape(source);
        const Clock::time_point copyStart = Clock::now();
        auto shape = std::make_unique<ShapeIndexed>(*soup, 1.0f);
        const double copy = std::chrono::duration<double>(Clock::now() - copyStart).count();
        Random::restart();
        const bool meshoptFirst = ratios.size() % 2 == 0;
        const double meshoptBefore = meshoptFirst ? simplify() : 0.0;
        const Clock::time_point start = Clock::now();
        {
            QuietOutput quiet;
            benchmark::DoNotOptimize(shape->reduceDetail(0.5f));
        }
        const double halving = std::chrono::duration<double>(Clock::now() - start).count();
        const double meshopt = meshoptFirst ? meshoptBefore : simplify();
        state.SetIterationTime(halving);
        copies.push_back(copy);
        halvings.push_back(halving);
        simplifications.push_back(meshopt);
        ratios.push_back(halving / meshopt);
        copyRatios.push_back(copy / halving);
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n == 0 ? 0.0 : (values[(n - 1) / 2] + values[n / 2]) / 2.0;
    };
    state.counters["ratio"] = median(ratios);
    state.counters["halvingMs"] = 1e3 * median(halvings);
    state.counters["meshoptMs"] = 1e3 * median(simplifications);
    state.counters["copyMs"] = 1e3 * median(copies);
    state.counters["copyRatio"] = median(copyRatios);
}
BENCHMARK(BM_RealHalvingOverMeshopt)->Apply(realMeshes)->UseManualTime();

// Building the indexed copy the reduction works on: copying every triangle and merging its points.
void BM_RealIndexedCopy(benchmark::State& state) {
    const real_mesh::Mesh& mesh = meshOf(state);
    if (skipWithoutMeshes(state, mesh)) {
        return;
    }
    const auto soup = real_mesh::toShape(mesh);
    std::size_t points = 0;
    for (auto _ : state) {
        auto shape = std::make_unique<ShapeIndexed>(*soup, 1.0f);
        state.PauseTiming();
        points = shape->getPointCount();
        shape.reset();
        state.ResumeTiming();
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["triangles"] = static_cast<double>(soup->getTriangleCount());
}
BENCHMARK(BM_RealIndexedCopy)->Apply(realMeshes);

} // namespace
