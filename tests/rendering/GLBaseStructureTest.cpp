#include "rendering/GLBaseStructure.h"
#include "foundation/Vector4D.h"
#include "rendering/GLEntryPoint.h"
#include "tests/rendering/DrawHelpers.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

// Colours each fragment by its texture coordinates: (u, v, 0).
const std::string uvFragment = R"(#version 330 core
in vec2 uv;
out vec4 color;
void main()
{
    color = vec4(uv, 0.0, 1.0);
}
)";

constexpr std::uint32_t black = 0x000000FF;
constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t red = 0xFF0000FF;
constexpr std::uint32_t green = 0x00FF00FF;

class GLBaseStructureTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(lookUpEntryPoint(isBuffer, "glIsBuffer"));
        ASSERT_TRUE(lookUpEntryPoint(isVertexArray, "glIsVertexArray"));
        ASSERT_TRUE(lookUpEntryPoint(bindBuffer, "glBindBuffer"));
        ASSERT_TRUE(lookUpEntryPoint(getBufferParameteriv, "glGetBufferParameteriv"));
        GlContext::get().clear(0.0f, 0.0f, 0.0f);
    }

    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

    GLint usage(GLenum target, std::uint32_t buffer) {
        GLint value = 0;
        bindBuffer(target, buffer);
        getBufferParameteriv(target, GL_BUFFER_USAGE, &value);
        bindBuffer(target, 0);
        return value;
    }

    PFNGLISBUFFERPROC isBuffer = nullptr;
    PFNGLISVERTEXARRAYPROC isVertexArray = nullptr;
    PFNGLBINDBUFFERPROC bindBuffer = nullptr;
    PFNGLGETBUFFERPARAMETERIVPROC getBufferParameteriv = nullptr;
};

// Lower-left half of the view: below the diagonal from (-1, 1) to (1, -1).
const std::vector<testdraw::Corner> lowerLeft = {{-1, -1, 0, 0}, {1, -1, 0, 0}, {-1, 1, 0, 0}};

} // namespace

TEST_F(GLBaseStructureTest, DrawsATriangleIntoTheFramebuffer) {
    auto program = testdraw::identityProgram(testshaders::matricesVertex, testshaders::whiteFragment);
    ASSERT_NE(program, nullptr);
    GLBaseStructure structure;
    testdraw::make(structure, lowerLeft, {0, 1, 2});
    EXPECT_EQ(structure.getIndexCount(), 3);
    structure.draw();

    const GlContext& context = GlContext::get();
    EXPECT_EQ(context.pixel(8, 8), white);
    EXPECT_EQ(context.pixel(context.width() / 4, context.height() / 2), white);
    EXPECT_EQ(context.pixel(context.width() - 8, context.height() - 8), black);
    program->unUse();
}

TEST_F(GLBaseStructureTest, AttributesArriveAtTheirIndices) {
    auto program = testdraw::identityProgram(testshaders::texturedVertex, uvFragment);
    ASSERT_NE(program, nullptr);
    GLBaseStructure structure;
    // The same texture coordinates at every corner: the whole triangle shows them.
    testdraw::make(structure, {{-1, -1, 1, 0}, {1, -1, 1, 0}, {-1, 1, 1, 0}}, {0, 1, 2});
    structure.draw();
    EXPECT_EQ(GlContext::get().pixel(8, 8), red);
    program->unUse();
}

TEST_F(GLBaseStructureTest, ReorganizeDrawsInTheNewIndexOrder) {
    auto program = testdraw::identityProgram(testshaders::texturedVertex, uvFragment);
    ASSERT_NE(program, nullptr);
    // Two triangles over the same place, without depth test: the one drawn last shows.
    GLBaseStructure structure;
    testdraw::make(
        structure,
        {{-1, -1, 1, 0}, {1, -1, 1, 0}, {-1, 1, 1, 0}, {-1, -1, 0, 1}, {1, -1, 0, 1}, {-1, 1, 0, 1}},
        {0, 1, 2, 3, 4, 5});
    const GlContext& context = GlContext::get();
    structure.draw();
    EXPECT_EQ(context.pixel(8, 8), green);

    std::reverse(structure.getIndices(), structure.getIndices() + structure.getIndexCount());
    EXPECT_TRUE(structure.reorganize());
    context.clear(0.0f, 0.0f, 0.0f);
    structure.draw();
    EXPECT_EQ(context.pixel(8, 8), red);
    program->unUse();
}

TEST_F(GLBaseStructureTest, MakeAgainReplacesEverything) {
    GLBaseStructure structure;
    testdraw::make(structure, lowerLeft, {0, 1, 2});
    const std::uint32_t firstArray = structure.getVertexArray();
    const std::uint32_t firstVertices = structure.getVertexBuffer();
    const std::uint32_t firstIndices = structure.getIndexBuffer();
    ASSERT_TRUE(isVertexArray(firstArray));
    ASSERT_TRUE(isBuffer(firstVertices));
    ASSERT_TRUE(isBuffer(firstIndices));

    testdraw::make(structure, lowerLeft, {0, 1, 2, 2, 1, 0});
    EXPECT_EQ(structure.getIndexCount(), 6);
    EXPECT_TRUE(isVertexArray(structure.getVertexArray()));
    // Names may be handed out again; the first objects are gone unless reused for the new ones.
    for (std::uint32_t old : {firstVertices, firstIndices}) {
        if (old != structure.getVertexBuffer() && old != structure.getIndexBuffer()) {
            EXPECT_FALSE(isBuffer(old));
        }
    }
    if (firstArray != structure.getVertexArray()) {
        EXPECT_FALSE(isVertexArray(firstArray));
    }

    const std::uint32_t array = structure.getVertexArray();
    const std::uint32_t vertices = structure.getVertexBuffer();
    EXPECT_TRUE(structure.clear());
    EXPECT_EQ(structure.getVertexArray(), 0u);
    EXPECT_EQ(structure.getVertexBuffer(), 0u);
    EXPECT_EQ(structure.getIndexBuffer(), 0u);
    EXPECT_EQ(structure.getIndices(), nullptr);
    EXPECT_EQ(structure.getPatterns(), nullptr);
    EXPECT_FALSE(isVertexArray(array));
    EXPECT_FALSE(isBuffer(vertices));
}

TEST_F(GLBaseStructureTest, IndicesCanChangeMakesOnlyTheIndexBufferDynamic) {
    GLBaseStructure structure;
    testdraw::make(structure, lowerLeft, {0, 1, 2});
    EXPECT_EQ(usage(GL_ARRAY_BUFFER, structure.getVertexBuffer()), GL_STATIC_DRAW);
    EXPECT_EQ(usage(GL_ELEMENT_ARRAY_BUFFER, structure.getIndexBuffer()), GL_STATIC_DRAW);

    structure.setIndicesCanChanged();
    EXPECT_EQ(usage(GL_ELEMENT_ARRAY_BUFFER, structure.getIndexBuffer()),
              GL_STATIC_DRAW); // only at the next make
    testdraw::make(structure, lowerLeft, {0, 1, 2});
    EXPECT_EQ(usage(GL_ARRAY_BUFFER, structure.getVertexBuffer()), GL_STATIC_DRAW);
    EXPECT_EQ(usage(GL_ELEMENT_ARRAY_BUFFER, structure.getIndexBuffer()), GL_DYNAMIC_DRAW);

    structure.setVerticesCanChanged();
    testdraw::make(structure, lowerLeft, {0, 1, 2});
    EXPECT_EQ(usage(GL_ARRAY_BUFFER, structure.getVertexBuffer()), GL_DYNAMIC_DRAW);
}

TEST_F(GLBaseStructureTest, EmptyStructureDrawsNothing) {
    auto program = testdraw::identityProgram(testshaders::matricesVertex, testshaders::whiteFragment);
    ASSERT_NE(program, nullptr);
    GLBaseStructure structure;
    structure.draw();
    EXPECT_TRUE(structure.reorganize());
    EXPECT_EQ(GlContext::get().pixel(8, 8), black);

    // A cleared structure draws nothing either.
    testdraw::make(structure, lowerLeft, {0, 1, 2});
    structure.clear();
    structure.draw();
    EXPECT_EQ(GlContext::get().pixel(8, 8), black);
    program->unUse();
}

TEST(GPatternTest, CopiesVectorsAndDumpsPositionAndNormal) {
    GPattern pattern;
    pattern.setPoint(Vector4D(1.0f, 2.0f, 3.0f, 1.0f));
    pattern.setNormal(Vector4D(0.0f, -1.0f, 0.5f, 0.0f));
    pattern.setUV(0.25f, 0.75f);
    EXPECT_EQ(pattern.u, 0.25f);
    EXPECT_EQ(pattern.v, 0.75f);
    CoutCapture out;
    pattern.dump();
    EXPECT_EQ(out.text(), "x: 1 y: 2 z: 3\nnx: 0 ny: -1 nz: 0.5\n");
    EXPECT_EQ(offsetof(GPattern, nx), 12u);
    EXPECT_EQ(offsetof(GPattern, u), 24u);
}
