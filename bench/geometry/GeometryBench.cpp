#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <memory>
#include <unordered_set>

#include <meshoptimizer.h>

#include "AsteroidMesh.h"
#include "foundation/Random.h"
#include "geometry/Octree.h"
#include "geometry/RankedSet.h"
#include "geometry/ShapeIndexed.h"

using asteroid_mesh::Order;
using korvum::Random;
using korvum::Shape;
using korvum::ShapeIndexed;

namespace {

// Divisions giving about 25,000, 50,000, 100,000 and 200,000 points (twice as many triangles).
void meshSizes(benchmark::internal::Benchmark* b) {
    for (int division : {224, 316, 448, 632}) {
        b->Arg(division);
    }
    b->Unit(benchmark::kMillisecond);
}

const std::vector<float>& soupOf(int division) {
    static std::map<int, std::vector<float>> soups;
    auto& soup = soups[division];
    if (soup.empty()) {
        soup = asteroid_mesh::makeSoup(division);
    }
    return soup;
}

// An indexed shape built from the soup, the soup itself already gone.
std::unique_ptr<ShapeIndexed> indexedOf(int division) {
    const auto soup = asteroid_mesh::toShape(soupOf(division));
    return std::make_unique<ShapeIndexed>(*soup, 1.0f);
}

// Silences the engine's warnings while a benchmark runs (none are expected).
class QuietOutput {
public:
    QuietOutput() : previous(std::cout.rdbuf(nullptr)) {}
    ~QuietOutput() { std::cout.rdbuf(previous); }

private:
    std::streambuf* previous;
};

void BM_ReduceDetailHalf(benchmark::State& state) {
    std::size_t before = 0;
    std::size_t after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto shape = indexedOf(static_cast<int>(state.range(0)));
        before = shape->getPointCount();
        Random::restart();
        state.ResumeTiming();
        {
            QuietOutput quiet;
            benchmark::DoNotOptimize(shape->reduceDetail(0.5f));
        }
        state.PauseTiming();
        after = shape->getPointCount();
        shape.reset();
        state.ResumeTiming();
    }
    state.counters["points"] = static_cast<double>(before);
    state.counters["left"] = static_cast<double>(after);
}
BENCHMARK(BM_ReduceDetailHalf)->Apply(meshSizes);

// The same halving with meshoptimizer's simplifier on the same indexed mesh.
void BM_MeshoptSimplifyHalf(benchmark::State& state) {
    const asteroid_mesh::FlatMesh mesh = asteroid_mesh::flatten(*indexedOf(static_cast<int>(state.range(0))));
    const std::size_t vertexCount = mesh.positions.size() / 3;
    std::vector<uint32_t> result(mesh.indices.size());
    std::size_t written = 0;
    for (auto _ : state) {
        written =
            meshopt_simplify(result.data(), mesh.indices.data(), mesh.indices.size(), mesh.positions.data(),
                             vertexCount, 3 * sizeof(float), mesh.indices.size() / 2, 1.0f, 0, nullptr);
        benchmark::DoNotOptimize(result.data());
    }
    std::unordered_set<uint32_t> used(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(written));
    state.counters["points"] = static_cast<double>(vertexCount);
    state.counters["left"] = static_cast<double>(used.size());
}
BENCHMARK(BM_MeshoptSimplifyHalf)->Apply(meshSizes);

// Indexed copy of a triangle soup, as model loading and cloning do it (copies and merging).
void BM_IndexedCopy(benchmark::State& state) {
    const auto soup = asteroid_mesh::toShape(soupOf(static_cast<int>(state.range(0))));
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
BENCHMARK(BM_IndexedCopy)->Apply(meshSizes);

// Merging alone: adding ready triangles in three arrival orders.
void BM_MergeOrder(benchmark::State& state) {
    const auto soupShape = asteroid_mesh::toShape(soupOf(static_cast<int>(state.range(0))));
    const Shape& soup = *soupShape;
    const auto order = static_cast<Order>(state.range(1));
    std::size_t points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto triangles = asteroid_mesh::copyTriangles(soup, order);
        auto shape = std::make_unique<ShapeIndexed>();
        state.ResumeTiming();
        for (korvum::Triangle* t : triangles) {
            shape->addTriangle(t);
        }
        state.PauseTiming();
        points = shape->getPointCount();
        shape.reset();
        state.ResumeTiming();
    }
    state.counters["points"] = static_cast<double>(points);
    // The shape the point octree takes in this order.
    korvum::Octree<int> tree;
    auto triangles = asteroid_mesh::copyTriangles(soup, order);
    for (korvum::Triangle* t : triangles) {
        for (int i = 0; i < 3; ++i) {
            bool created = false;
            tree.findOrAdd(*t->getPoint(i), created);
        }
        delete t;
    }
    int height = 0;
    double meanDepth = 0.0;
    tree.measure(height, meanDepth);
    state.counters["treeHeight"] = height;
    state.counters["meanDepth"] = meanDepth;
}
// The chooser's use of the live point set: half of the numbers taken out one by one, each after
// ten selects at ranks a random stride apart (the same strides for both versions compared).
void BM_RankedSetSelect(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::size_t checksum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        checksum = 0;
        korvum::RankedSet set(n);
        uint64_t draw = 88172645463325252u;
        state.ResumeTiming();
        while (set.size() > n / 2) {
            std::size_t position = 0;
            std::size_t last = 0;
            for (int s = 0; s < 10; ++s) {
                draw ^= draw << 13;
                draw ^= draw >> 7;
                draw ^= draw << 17;
                position += static_cast<std::size_t>(((draw >> 32) * (set.size() / 10)) >> 32);
                position -= position >= set.size() ? set.size() : 0;
                last = set.select(position);
                checksum += last;
            }
            set.erase(last);
        }
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["checksum"] = static_cast<double>(checksum % 1000000007u);
}
BENCHMARK(BM_RankedSetSelect)->Arg(26002)->Arg(104002)->Arg(416002)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_MergeOrder)
    ->ArgsProduct({{224, 448, 632},
                   {static_cast<int>(Order::Generated), static_cast<int>(Order::SortedByX),
                    static_cast<int>(Order::Shuffled)}})
    ->ArgNames({"division", "order"})
    ->Unit(benchmark::kMillisecond);

} // namespace
