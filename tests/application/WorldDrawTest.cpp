#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application/WindowGL.h"
#include "application/World.h"
#include "geometry/Shape.h"
#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderProgramManager.h"
#include "scene/IObject3D.h"
#include "scene/Shape3D.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

namespace {

using korvum::IObject3D;
using korvum::World;

// Writes its name into a shared record when drawn, with the blending state of that moment.
class RecordingObject : public IObject3D {
public:
    RecordingObject(std::vector<std::string>& record, std::string label, int type)
        : record(record), label(std::move(label)) {
        elementType = type;
    }
    void draw() override { record.push_back(label + (glIsEnabled(GL_BLEND) ? " blended" : " opaque")); }
    void changeView(const Matrix4D& view) override {
        lastView = view;
        ++viewChanges;
    }

    std::vector<std::string>& record;
    std::string label;
    Matrix4D lastView;
    int viewChanges = 0;
};

// An object whose two world corners are given.
class Corners : public IObject3D {
public:
    Corners(const Vector4D& min, const Vector4D& max) {
        worldLimitMin = min;
        worldLimitMax = max;
    }
};

struct CullingCase {
    const char* label;
    Vector4D min;
    Vector4D max;
    bool drawn;
};

TEST(WorldCulling, OnlyTheTwoCornersAreTested) {
    World world;
    world.setProjection(0.7853982f, 800, 600, 0.5f, 100.0f);
    const CullingCase cases[] = {
        {"in front", {-1, -1, -6, 1}, {1, 1, -5, 1}, true},
        {"both corners behind", {-1, -1, 5, 1}, {1, 1, 6, 1}, false},
        {"one corner in front", {-1, -1, -5, 1}, {1, 1, 5, 1}, true},
        {"both beyond the far distance", {0, 0, -150, 1}, {1, 1, -101, 1}, false},
        {"one corner within the far distance", {0, 0, -99, 1}, {1, 1, -150, 1}, true},
        // cos of about 95 degrees (just above -0.2) still counts as in front.
        {"nearly sideways", {-10, 0, 0.8f, 1}, {-10, 0, 0.8f, 1}, true},
        {"behind beyond 102 degrees", {-10, 0, 3, 1}, {-10, 0, 3, 1}, false},
    };
    for (const CullingCase& c : cases) {
        SCOPED_TRACE(c.label);
        Corners object(c.min, c.max);
        EXPECT_EQ(world.shouldDraw(&object), c.drawn);
    }
}

TEST(WorldCulling, FollowsTheCamera) {
    World world;
    world.setProjection(0.7853982f, 800, 600, 0.5f, 100.0f);
    Corners behind({-1, -1, 5, 1}, {1, 1, 6, 1});
    EXPECT_FALSE(world.shouldDraw(&behind));
    world.rotY(3.14159265f);
    EXPECT_TRUE(world.shouldDraw(&behind));
}

class WorldDraw : public GlTest {};

TEST_F(WorldDraw, OpaqueObjectsComeFirstThenBlendedOnesWithBlending) {
    CoutCapture capture;
    std::vector<std::string> record;
    World world;
    world.setProjection(0.7853982f, 800, 600, 0.5f, 100.0f);
    // Names sort the blended objects first.
    world.addElement("a glass", new RecordingObject(record, "a glass", IObject3D::BLENDED));
    world.addElement("b rock", new RecordingObject(record, "b rock", IObject3D::PLAIN));
    world.addElement("c smoke", new RecordingObject(record, "c smoke", IObject3D::BLENDED));
    world.addElement("d hull", new RecordingObject(record, "d hull", IObject3D::PLAIN));
    auto* hidden = new RecordingObject(record, "e behind", IObject3D::PLAIN);
    hidden->worldLimitMin = Vector4D(0, 0, 5, 1);
    hidden->worldLimitMax = Vector4D(1, 1, 6, 1);
    world.addElement("e behind", hidden);

    world.draw();

    EXPECT_EQ(record, (std::vector<std::string>{"b rock opaque", "d hull opaque", "a glass blended",
                                                "c smoke blended"}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(WorldDraw, UpdateTellsEveryObjectTheView) {
    CoutCapture capture;
    std::vector<std::string> record;
    World world;
    auto* object = new RecordingObject(record, "rock", IObject3D::PLAIN);
    world.addElement(object);
    world.moveIn(3.0f);
    world.update();
    EXPECT_EQ(object->viewChanges, 1);
    EXPECT_FLOAT_EQ(object->lastView.m[14], 3.0f);
}

TEST_F(WorldDraw, TheLightHolderDrawsOpaqueFirstAndKeepsItsObjects) {
    std::vector<std::string> record;
    RecordingObject glass(record, "a glass", IObject3D::BLENDED);
    RecordingObject rock(record, "b rock", IObject3D::PLAIN);
    {
        korvum::WindowGL holder;
        EXPECT_STREQ(holder.getInstanceClassName(), "Object");
        holder.elements = {{"a glass", &glass}, {"b rock", &rock}};
        EXPECT_TRUE(holder.shouldDraw(&glass));
        holder.draw();
    }
    EXPECT_EQ(record, (std::vector<std::string>{"b rock opaque", "a glass blended"}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// View-wide values as the shader programs hold them.
class WorldUniforms : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        manager = korvum::ShaderProgramManager::getInstance();
        ASSERT_NE(manager, nullptr);
        manager->setPath(std::string(APPLICATION_TEST_DATA) + "Shaders/");
        CoutCapture quiet;
        program = static_cast<ShaderProgramBase*>(manager->getProgram("Wood"));
        ASSERT_NE(program, nullptr);
        getUniform = reinterpret_cast<GetUniform>(glfwGetProcAddress("glGetUniformfv"));
        ASSERT_NE(getUniform, nullptr);
    }

    std::vector<float> uniform(std::int32_t location, int count) const {
        std::vector<float> values(16, 0.0f);
        getUniform(program->getProgramRaw(), location, values.data());
        values.resize(count);
        return values;
    }

    using GetUniform = void (*)(unsigned int, int, float*);
    korvum::ShaderProgramManager* manager = nullptr;
    ShaderProgramBase* program = nullptr;
    GetUniform getUniform = nullptr;
};

std::vector<float> elements(const Matrix4D& m) {
    return std::vector<float>(m.m, m.m + 16);
}

TEST_F(WorldUniforms, SetupSendsEveryValueAndCameraMovesResendTheView) {
    World world;
    world.setProjection(0.7853982f, 800, 600, 0.5f, 100.0f);
    world.setView(Matrix4D::getI4());
    world.setFogStart(30.0f);
    world.setup();
    EXPECT_EQ(uniform(program->getProjectionLocation(), 16), elements(world.getProjection()));
    EXPECT_EQ(uniform(program->getModelviewLocation(), 16), elements(Matrix4D::getI4()));
    EXPECT_EQ(uniform(program->getFogStartLocation(), 1), std::vector<float>{30.0f});
    world.update();
    EXPECT_FALSE(world.parametersChanged);

    world.moveIn(2.0f);
    world.rotY(0.5f);
    world.update();
    EXPECT_EQ(uniform(program->getModelviewLocation(), 16), elements(world.getView()));
    EXPECT_EQ(uniform(program->getCameraLocation(), 3),
              (std::vector<float>{world.camera.x, world.camera.y, world.camera.z}));
    // The view flag stays: every later update resends the view.
    EXPECT_TRUE(world.viewChanged);
}

TEST_F(WorldUniforms, ACameraAloneIsSentWithTheNextViewChange) {
    World world;
    world.setProjection(0.7853982f, 800, 600, 0.5f, 100.0f);
    world.setup();
    world.update();
    ASSERT_FALSE(world.viewChanged);
    world.setCamera(Vector4D(7, 8, 9, 1));
    world.update();
    EXPECT_NE(uniform(program->getCameraLocation(), 3), (std::vector<float>{7, 8, 9}));
    world.setView(world.getView());
    world.update();
    EXPECT_EQ(uniform(program->getCameraLocation(), 3), (std::vector<float>{7, 8, 9}));
}

TEST_F(WorldUniforms, ChangedParametersAreSentOnceAtTheNextUpdate) {
    World world;
    world.setProjection(0.7853982f, 800, 600, 0.5f, 100.0f);
    world.setup();
    world.update();
    world.setFogEnd(77.0f);
    world.setPhong(Vector4D(0.1f, 0.2f, 0.3f, 4.0f));
    EXPECT_TRUE(world.parametersChanged);
    world.update();
    EXPECT_FALSE(world.parametersChanged);
    EXPECT_EQ(uniform(program->getFogEndLocation(), 1), std::vector<float>{77.0f});
    EXPECT_EQ(uniform(program->getPhongLocation(), 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 4.0f}));
}

TEST_F(WorldUniforms, ALaserProgramShowsTheDecorations) {
    World world;
    EXPECT_TRUE(world.decorationsHidden);
    CoutCapture quiet;
    ASSERT_NE(manager->getProgram("Laser"), nullptr);
    world.setProjection(0.7853982f, 800, 600, 0.5f, 100.0f);
    world.setup();
    EXPECT_FALSE(world.decorationsHidden);
}

TEST_F(WorldUniforms, APickedObjectIsMarkedAndTheBeamDrawn) {
    CoutCapture quiet;
    ASSERT_NE(manager->getProgram("Laser"), nullptr);
    World world;
    const int width = GlContext::get().width();
    const int height = GlContext::get().height();
    world.setProjection(0.7853982f, width, height, 0.5f, 100.0f);
    world.setup();
    auto* cube = new korvum::Shape3D(korvum::Shape::generateCube().release());
    Matrix4D* placement = new Matrix4D(Matrix4D::getI4());
    // The centre ray crosses the front face away from the diagonal between its triangles.
    placement->setPosition(-0.3f, -0.6f, -4.0f);
    cube->setMatriceObjectOwned(placement);
    cube->setShaderProgram(program);
    ASSERT_TRUE(cube->make());
    world.addElement("cube", cube);

    EXPECT_EQ(world.pickObject(width / 2, height / 2), cube);
    EXPECT_TRUE(world.selectionVisible);
    world.moveSelectionBeam(width / 2, height / 2);
    EXPECT_TRUE(world.beamVisible);

    GlContext::get().clear(0.0f, 0.0f, 1.0f);
    world.update();
    world.draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The cube covers the centre of the view.
    EXPECT_NE(GlContext::get().pixel(width / 2, height / 2), 0x0000FFFFu);
}

} // namespace
