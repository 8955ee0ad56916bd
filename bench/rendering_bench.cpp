// Costs of the rendering core on the machine's OpenGL (Mesa llvmpipe under Xvfb):
// uploading and drawing vertex buffers, reordering indices, loading PNG textures and
// switching shader programs through the manager.
#include "bench/HiddenContext.h"
#include "foundation/Matrix4D.h"
#include "rendering/BaseGL.h"
#include "rendering/GLBaseStructure.h"
#include "rendering/GLEntryPoint.h"
#include "rendering/OpenGLError.h"
#include "rendering/Shader.h"
#include "rendering/ShaderFragment.h"
#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderProgramManagerBase.h"
#include "rendering/ShaderVertex.h"
#include "rendering/TextureBase.h"
#include "rendering/TextureManager.h"

#include <benchmark/benchmark.h>
#include <lodepng.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

const char* const vertexSource = R"(#version 330 core
in vec3 in_Position;
in vec3 in_Normal;
in vec2 in_UV;
uniform mat4 projection;
uniform mat4 modelview;
uniform mat4 refObject;
out vec2 uv;
void main()
{
    uv = in_UV + 0.0 * in_Normal.xy;
    gl_Position = projection * modelview * refObject * vec4(in_Position, 1.0);
}
)";

const char* const fragmentSource = R"(#version 330 core
in vec2 uv;
out vec4 color;
void main()
{
    color = vec4(uv, 0.0, 1.0);
}
)";

bool contextReady() {
    return benchsupport::hiddenContextReady(256, "rendering bench");
}

// Runs f with the standard output discarded (the engine logs every load).
template <typename F> auto quietly(F f) {
    std::ostringstream sink;
    std::streambuf* previous = std::cout.rdbuf(sink.rdbuf());
    auto result = f();
    std::cout.rdbuf(previous);
    return result;
}

std::unique_ptr<ShaderProgramBase> makeProgram() {
    auto program = std::make_unique<ShaderProgramBase>();
    program->setVertexOwned(new ShaderVertex());
    program->setFragmentOwned(new ShaderFragment());
    program->getVertex()->getSource() = vertexSource;
    program->getFragment()->getSource() = fragmentSource;
    if (!quietly([&] { return program->make(); })) {
        return nullptr;
    }
    return program;
}

// A grid of side x side cells over the view, two triangles per cell.
void makeGrid(GLBaseStructure& structure, int side) {
    const int points = (side + 1) * (side + 1);
    auto* patterns = new GPattern[points];
    for (int row = 0; row <= side; ++row) {
        for (int column = 0; column <= side; ++column) {
            GPattern& p = patterns[row * (side + 1) + column];
            p.x = -1.0f + 2.0f * static_cast<float>(column) / static_cast<float>(side);
            p.y = -1.0f + 2.0f * static_cast<float>(row) / static_cast<float>(side);
            p.nz = 1.0f;
            p.setUV(static_cast<float>(column) / static_cast<float>(side),
                    static_cast<float>(row) / static_cast<float>(side));
        }
    }
    const int indexCount = side * side * 6;
    auto* indices = new std::uint32_t[indexCount];
    int i = 0;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const auto corner = static_cast<std::uint32_t>(row * (side + 1) + column);
            const auto above = corner + static_cast<std::uint32_t>(side + 1);
            for (std::uint32_t index : {corner, corner + 1, above, above, corner + 1, above + 1}) {
                indices[i++] = index;
            }
        }
    }
    structure.make(patterns, points, indices, indexCount);
}

int triangles(int side) {
    return side * side * 2;
}

void BM_MakeStructure(benchmark::State& state) {
    if (!contextReady()) {
        state.SkipWithError("no OpenGL context (run under scripts/with-display)");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    GLBaseStructure structure;
    for (auto _ : state) {
        makeGrid(structure, side);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * triangles(side));
}
BENCHMARK(BM_MakeStructure)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_DrawStructure(benchmark::State& state) {
    if (!contextReady()) {
        state.SkipWithError("no OpenGL context (run under scripts/with-display)");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    auto program = makeProgram();
    if (!program) {
        state.SkipWithError("program not made");
        return;
    }
    const Matrix4D identity = Matrix4D::getI4();
    program->use();
    program->setMatrixProjection(&identity);
    program->setMatrixView(&identity);
    program->setMatrixObject(&identity);
    GLBaseStructure structure;
    makeGrid(structure, side);
    for (auto _ : state) {
        structure.draw();
        glFinish();
    }
    program->unUse();
    state.SetItemsProcessed(state.iterations() * triangles(side));
}
BENCHMARK(BM_DrawStructure)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);

// What a blended object pays each frame after sorting its triangles: reorder and re-upload.
void BM_Reorganize(benchmark::State& state) {
    if (!contextReady()) {
        state.SkipWithError("no OpenGL context (run under scripts/with-display)");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    GLBaseStructure structure;
    structure.setIndicesCanChanged();
    makeGrid(structure, side);
    for (auto _ : state) {
        std::reverse(structure.getIndices(), structure.getIndices() + structure.getIndexCount());
        structure.reorganize();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * triangles(side));
}
BENCHMARK(BM_Reorganize)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_LoadTexture(benchmark::State& state) {
    if (!contextReady()) {
        state.SkipWithError("no OpenGL context (run under scripts/with-display)");
        return;
    }
    const auto side = static_cast<unsigned>(state.range(0));
    std::vector<unsigned char> image(static_cast<std::size_t>(side) * side * 4);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<unsigned char>((i * 37u) ^ (i >> 7));
    }
    const auto file =
        std::filesystem::temp_directory_path() / ("vortall_bench_" + std::to_string(side) + ".png");
    if (lodepng::encode(file.string(), image, side, side) != 0) {
        state.SkipWithError("fixture image not written");
        return;
    }
    for (auto _ : state) {
        korvum::TextureBase texture;
        benchmark::DoNotOptimize(quietly([&] { return texture.load(file.string()); }));
        glFinish();
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_LoadTexture)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

// The manager's useProgram for objects that share a program (skipped) and for objects that
// alternate between two (a real switch each time).
void BM_UseProgram(benchmark::State& state) {
    if (!contextReady()) {
        state.SkipWithError("no OpenGL context (run under scripts/with-display)");
        return;
    }
    auto first = makeProgram();
    auto second = makeProgram();
    if (!first || !second) {
        state.SkipWithError("program not made");
        return;
    }
    korvum::ShaderProgramManager* manager = korvum::ShaderProgramManager::getInstance();
    const bool alternate = state.range(0) != 0;
    ShaderProgram* programs[2] = {first.get(), alternate ? second.get() : first.get()};
    std::size_t next = 0;
    for (auto _ : state) {
        manager->useProgram(programs[next]);
        next ^= 1u;
    }
    first->unUse();
    state.SetLabel(alternate ? "alternating" : "same program");
}
BENCHMARK(BM_UseProgram)->Arg(0)->Arg(1);

} // namespace
