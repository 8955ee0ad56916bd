// Draws the shipped models and effects through the engine with the game's scene values and
// looks at the pixels: rocks lit from the light's side and lost in the fog far away, a
// visible ship, bright lasers, explosions that glow and then fade out.
#include "foundation/Matrix4D.h"
#include "foundation/Vector4D.h"
#include "geometry/Cylinder.h"
#include "geometry/ShapeIndexed.h"
#include "geometry/Sphere.h"
#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderProgramManager.h"
#include "rendering/TextFont.h"
#include "rendering/TextProvider.h"
#include "rendering/TextureManager.h"
#include "scene/IModel3D.h"
#include "scene/ModelManager.h"
#include "scene/Shape3D.h"
#include "scene/ShapeIndexed3D.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

using namespace korvum;

namespace {

const std::string dataPath = std::string(VORTALL_SOURCE_DIR) + "/data/";

struct Rgb {
    int r, g, b;
    int brightness() const { return r + g + b; }
};

Rgb rgb(std::uint32_t pixel) {
    return {static_cast<int>(pixel >> 24), static_cast<int>((pixel >> 16) & 0xff),
            static_cast<int>((pixel >> 8) & 0xff)};
}

class ShippedLookTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ShaderProgramManager::getInstance()->setPath(dataPath + "Shaders/");
        TextureManager::getInstance()->setPath(dataPath);
        ModelManager* models = ModelManager::getInstance();
        if (models->getModel("asteroid") == nullptr) {
            models->path = dataPath;
            CoutCapture quiet;
            ASSERT_TRUE(models->loadModels("models.txt"));
        }
        // Far plane beyond the fog end, so the fog's end is what hides distant things.
        projection.setProjection(0.6f, 1.0f, 0.5f, 400.0f);
        view.setI4();
        light.normalize3D();
        const GlContext& gl = GlContext::get();
        centreX = gl.width() / 2;
        centreY = gl.height() / 2;
        gl.clear(fog.x, fog.y, fog.z);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    void TearDown() override {
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }

    ShaderProgramBase* program(const std::string& name) {
        return static_cast<ShaderProgramBase*>(ShaderProgramManager::getInstance()->getProgram(name));
    }

    // Gives the program the scene-wide values, as the world does.
    void prepare(ShaderProgramBase* p) {
        ASSERT_NE(p, nullptr);
        p->use();
        p->setMatrixProjection(&projection);
        p->setMatrixView(&view);
        p->setLight(&light);
        p->setCamera(&camera);
        p->setPhong(&phong);
        p->setFogColor(&fog);
        p->setFogEnd(300.0f);
        p->setFogStart(210.0f);
    }

    // Places the object on the view axis and draws it; every program has the scene values.
    void drawAt(IObject3D& object, float z, float age = 0.0f, float scale = 1.0f) {
        for (const auto& entry : ShaderProgramManager::getInstance()->getPrograms()) {
            prepare(static_cast<ShaderProgramBase*>(entry.second.get()));
        }
        Matrix4D& m = *object.getMatrixObjectChange();
        m.setI4();
        m.enlarge(scale);
        m.setPosition(0.0f, 0.0f, z);
        object.changeMatrixObject();
        object.setAge(age);
        object.draw();
    }

    Object3D& asteroid() {
        return *dynamic_cast<Object3D*>(ModelManager::getInstance()->getModel("asteroid")->getObject(0));
    }

    // The brightest pixel of the block [x0, x1) x [y0, y1).
    Rgb brightest(int x0, int x1, int y0, int y1) const {
        Rgb best{0, 0, 0};
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgb p = rgb(GlContext::get().pixel(x, y));
                if (p.brightness() > best.brightness()) {
                    best = p;
                }
            }
        }
        return best;
    }

    Rgb background() const {
        auto level = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
        return {level(fog.x), level(fog.y), level(fog.z)};
    }

    Matrix4D projection;
    Matrix4D view;
    Vector4D camera{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4D light{3.0f, -1.0f, -1.0f, 1.0f};
    Vector4D phong{0.2f, 0.8f, 0.8f, 2.0f};
    Vector4D fog{0.01f, 0.01f, 0.05f, 1.0f};
    int centreX = 0;
    int centreY = 0;
};

TEST_F(ShippedLookTest, RockIsLitFromTheLightsSide) {
    light = Vector4D(1.0f, 0.0f, 0.0f, 1.0f); // shining towards +x: the rock's -x side is lit
    drawAt(asteroid(), -20.0f);
    const int third = GlContext::get().width() / 3;
    const Rgb lit = brightest(0, third, centreY, centreY + 1);
    const Rgb shadowed = brightest(2 * third, 3 * third, centreY, centreY + 1);
    EXPECT_GT(lit.brightness(), background().brightness() + 100);
    EXPECT_GE(lit.r, lit.b); // stone, not the blue of the sky
    EXPECT_GT(lit.brightness(), shadowed.brightness() + 60);
}

TEST_F(ShippedLookTest, RockFadesIntoTheBackgroundNearTheFogEnd) {
    const int width = GlContext::get().width();
    drawAt(asteroid(), -150.0f, 0.0f, 3.0f);
    EXPECT_GT(brightest(0, width, centreY, centreY + 1).brightness(), background().brightness() + 60);

    GlContext::get().clear(fog.x, fog.y, fog.z);
    drawAt(asteroid(), -330.0f, 0.0f, 3.0f);
    const Rgb far = brightest(0, width, centreY, centreY + 1);
    const Rgb sky = background();
    EXPECT_LE(std::abs(far.r - sky.r) + std::abs(far.g - sky.g) + std::abs(far.b - sky.b), 3);
}

TEST_F(ShippedLookTest, ShipShowsItsHullAndItsBurningNozzlesFromBehind) {
    IObject3D* ship = ModelManager::getInstance()->getModel("spaceship")->getObject(0);
    ASSERT_NE(ship, nullptr);
    drawAt(*ship, -6.0f);
    // Seen from behind: the fuselage in the middle, a nozzle on either side below it.
    const GlContext& gl = GlContext::get();
    EXPECT_GT(brightest(centreX - 10, centreX + 10, centreY - 10, centreY + 10).brightness(),
              background().brightness() + 150);
    Rgb nozzle{0, 0, 0};
    for (int x = 0; x < centreX - 4; ++x) {
        for (int y = 0; y < centreY; ++y) {
            const Rgb p = rgb(gl.pixel(x, y));
            if (p.r > p.b + 80 && p.r > nozzle.r) {
                nozzle = p;
            }
        }
    }
    EXPECT_GE(nozzle.r, 200); // a hot orange to white glow, not the grey of the hull
}

TEST_F(ShippedLookTest, LaserIsBrightCyan) {
    auto* shape = new ShapeIndexed();
    Cylinder(Vector4D(0.0f, 0.0f, 0.0f, 1.0f), 2.0f, 0.15f).includeShape(shape, nullptr);
    Matrix4D upright;
    upright.setI4();
    upright.rotX(1.5707963f);
    shape->transform(upright);
    ShapeIndexed3D laser(shape);
    laser.elementType = IObject3D::BLENDED;
    laser.setShaderProgram(program("Laser"));
    ASSERT_TRUE(laser.make());
    glEnable(GL_BLEND);
    drawAt(laser, -4.0f, 0.3f);
    // The bolt stands upright through the centre: a white core inside a cyan glow.
    const int height = GlContext::get().height();
    int boltRow = 0;
    Rgb core{0, 0, 0};
    for (int y = 0; y < height; ++y) {
        const Rgb p = rgb(GlContext::get().pixel(centreX, y));
        if (p.brightness() > core.brightness()) {
            core = p;
            boltRow = y;
        }
    }
    EXPECT_GE(core.r, 220);
    EXPECT_GE(core.g, 220);
    EXPECT_GE(core.b, 220);
    bool glow = false;
    for (int x = 0; x < GlContext::get().width(); ++x) {
        const Rgb p = rgb(GlContext::get().pixel(x, boltRow));
        glow = glow || (p.b > p.r + 60 && p.g > p.r + 30);
    }
    EXPECT_TRUE(glow);
}

TEST_F(ShippedLookTest, ExplosionGlowsWhenYoungAndVanishesWhenOld) {
    auto* shape = new ShapeIndexed();
    Sphere sphere(Vector4D(0.0f, 0.0f, 0.0f, 1.0f), 0.01f);
    sphere.setDivision(20);
    sphere.includeShape(shape, nullptr);
    ShapeIndexed3D explosion(shape);
    explosion.elementType = IObject3D::BLENDED;
    explosion.setShaderProgram(program("Explosion"));
    ASSERT_TRUE(explosion.make());
    glEnable(GL_BLEND);

    drawAt(explosion, -20.0f, 0.1f, 400.0f);
    const Rgb young = rgb(GlContext::get().pixel(centreX, centreY));
    EXPECT_GE(young.r, 200);
    // White-hot in the middle, never bluer than it is red.
    EXPECT_GE(young.r, young.g);
    EXPECT_GE(young.g, young.b);

    GlContext::get().clear(fog.x, fog.y, fog.z);
    drawAt(explosion, -20.0f, 2.6f, 400.0f);
    const Rgb old = brightest(0, GlContext::get().width(), centreY, centreY + 1);
    EXPECT_LE(old.brightness(), background().brightness() + 6);
}

TEST_F(ShippedLookTest, BannerLettersStandUpright) {
    TextFont font;
    font.setShaderProgram(program("Text"));
    font.setName("Arial");
    {
        CoutCapture quiet;
        ASSERT_TRUE(font.importOFT(dataPath));
    }
    TextProvider provider;
    provider.font = &font;
    provider.baseSize = 2.0f;
    provider.lineWidth = 10.0f;
    std::unique_ptr<Shape3D> letter = provider.createQuadMessage("T");
    ASSERT_NE(letter, nullptr);
    const TextSign* t = font.getSign('T');
    const TextSign* o = font.getSign('O');
    const float width = (t->uMax - t->uMin) / (o->uMax - o->uMin) * provider.baseSize;

    // The letter's cell centred on the view axis, 4 units ahead.
    prepare(letter->getShaderProgram());
    Matrix4D& m = *letter->getMatrixObjectChange();
    m.setI4();
    m.setPosition(-width / 2.0f, -provider.baseSize / 2.0f, -4.0f);
    letter->changeMatrixObject();
    glEnable(GL_BLEND);
    letter->draw();

    // About 23 pixels per unit: the bar of the T is 13 pixels above the centre, its stem
    // runs down through the centre.
    const GlContext& gl = GlContext::get();
    const Rgb stem = rgb(gl.pixel(centreX, centreY - 10));
    const Rgb arm = rgb(gl.pixel(centreX + 7, centreY + 13));
    const Rgb besideStem = rgb(gl.pixel(centreX + 7, centreY - 10));
    EXPECT_GT(stem.brightness(), 500);
    EXPECT_GT(arm.brightness(), 500);
    EXPECT_LT(besideStem.brightness(), background().brightness() + 10);
}

} // namespace
