#pragma once

#include "foundation/Matrix4D.h"
#include "rendering/GLBaseStructure.h"
#include "rendering/ShaderProgramBase.h"
#include "tests/rendering/TestShaders.h"
#include "tests/support/CoutCapture.h"

#include <memory>
#include <vector>

// Drawing in the tests: programs made from the test sources and given identity matrices,
// so that positions are clip coordinates.
namespace testdraw {

struct Corner {
    float x;
    float y;
    float u;
    float v;
};

// A made program, current, with identity projection, view and object matrices.
inline std::unique_ptr<ShaderProgramBase> identityProgram(const std::string& vertex,
                                                          const std::string& fragment) {
    auto program = testshaders::program(vertex, fragment);
    {
        CoutCapture quiet;
        if (!program->make()) {
            return nullptr;
        }
    }
    static const Matrix4D identity = Matrix4D::getI4();
    program->use();
    program->setMatrixProjection(&identity);
    program->setMatrixView(&identity);
    program->setMatrixObject(&identity);
    return program;
}

// Uploads flat triangles (z = 0, normal +z) from corners and indices.
inline void make(GLBaseStructure& structure, const std::vector<Corner>& corners,
                 const std::vector<std::uint32_t>& order) {
    auto* patterns = new GPattern[corners.size()];
    for (std::size_t i = 0; i < corners.size(); ++i) {
        patterns[i].x = corners[i].x;
        patterns[i].y = corners[i].y;
        patterns[i].nz = 1.0f;
        patterns[i].setUV(corners[i].u, corners[i].v);
    }
    auto* indices = new std::uint32_t[order.size()];
    std::copy(order.begin(), order.end(), indices);
    structure.make(patterns, static_cast<int>(corners.size()), indices, static_cast<int>(order.size()));
}

} // namespace testdraw
