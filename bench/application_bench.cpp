// Per-frame culling and per-click picking of the world over a field of cubes placed around
// the camera, as the game's fifty asteroids are.
#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>

#include "application/World.h"
#include "geometry/Shape.h"
#include "scene/Shape3D.h"

namespace {

using korvum::World;

// Keeps the world's clean-up line out of the benchmark's report.
class QuietOutput {
public:
    QuietOutput() : previous(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietOutput() { std::cout.rdbuf(previous); }

private:
    std::ostringstream sink;
    std::streambuf* previous;
};

void fillWorld(World& world, int count) {
    world.setProjection(0.7853982f, 1920, 1080, 0.5f, 300.0f);
    unsigned seed = 12345;
    auto next = [&seed](float range) {
        seed = seed * 1103515245u + 12345u;
        return (static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f - 0.5f) * range;
    };
    for (int i = 0; i < count; ++i) {
        auto* cube = new korvum::Shape3D(korvum::Shape::generateCube().release());
        Matrix4D* placement = new Matrix4D(Matrix4D::getI4());
        placement->setPosition(next(200.0f), next(200.0f), next(200.0f));
        cube->setMatriceObjectOwned(placement);
        world.addElement(cube);
    }
}

void BM_WorldCulling(benchmark::State& state) {
    QuietOutput quiet;
    World world;
    fillWorld(world, static_cast<int>(state.range(0)));
    world.rotY(0.3f);
    for (auto _ : state) {
        int drawn = 0;
        for (auto& [name, object] : world.elements) {
            drawn += world.shouldDraw(object) ? 1 : 0;
        }
        benchmark::DoNotOptimize(drawn);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldCulling)->Arg(50)->Arg(500);

void BM_WorldPickByPixel(benchmark::State& state) {
    QuietOutput quiet;
    World world;
    fillWorld(world, static_cast<int>(state.range(0)));
    korvum::Triangle hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.pickObject(960, 540, hit));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldPickByPixel)->Arg(50)->Arg(500);

void BM_WorldComputePick(benchmark::State& state) {
    QuietOutput quiet;
    World world;
    fillWorld(world, 0);
    world.rotX(0.2f);
    world.moveIn(5.0f);
    Vector4D origin, direction, up;
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.computePick(x, 540, origin, direction, up));
        x = (x + 7) % 1920;
    }
}
BENCHMARK(BM_WorldComputePick);

} // namespace
