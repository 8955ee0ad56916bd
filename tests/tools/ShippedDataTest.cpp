// Loads everything the game ships in data/ through the engine itself: every shader program,
// every model with its levels of detail, the texture and the font. Only the messages the
// design expects may appear.
#include "geometry/ShapeIndexed.h"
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

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace korvum;

namespace {

const std::string dataPath = std::string(VORTALL_SOURCE_DIR) + "/data/";

// Lines that report a problem: error and warning tags in any case, and the untagged
// complaint about a time sent to a program that has no time.
std::vector<std::string> complaints(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        for (const char* tag : {"[ERROR]", "[Error]", "[Warning]", "[warning]", "ERREUR"}) {
            if (line.rfind(tag, 0) == 0) {
                lines.push_back(line);
                break;
            }
        }
    }
    return lines;
}

const std::string noTime = "[Warning] binding of time elapse failed";
const std::string noSampler = "[Warning] binding of textureSampler int failed";
const std::string noLight = "[Warning] binding of light vector failed";
const std::string noPhong = "[Warning] binding of phong vector failed";
const std::string noUV = "[Warning] binding of attribute in_UV failed";
const std::string noNormal = "[Warning] binding of attribute in_Normal failed";

class ShippedDataTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ShaderProgramManager::getInstance()->setPath(dataPath + "Shaders/");
        TextureManager::getInstance()->setPath(dataPath);
    }
};

// Each program reads what its look needs; what it leaves out is reported at binding, and
// that list is part of its design: untextured surfaces have no sampler nor UV, lit but
// still surfaces no time, self-lit effects no light, and text no normals.
TEST_F(ShippedDataTest, EveryProgramMakesWithOnlyTheWarningsOfWhatItLeavesOut) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Wood", {noTime, noSampler, noUV}},
        {"Soil", {noTime, noSampler, noUV}},
        {"Hull", {noTime, noSampler, noUV}},
        {"Explosion", {noSampler, noUV}},
        {"Selection", {noSampler, noUV}},
        {"Laser", {noLight, noSampler, noPhong, noUV}},
        {"Leaf", {noSampler, noUV}},
        {"MapTextured", {noTime}},
        {"Text", {noLight, noTime, noPhong, noNormal}},
        {"Fusion", {noLight, noSampler, noPhong, noUV}},
    };
    for (const auto& [name, warnings] : expected) {
        SCOPED_TRACE(name);
        CoutCapture capture;
        ShaderProgram* program = ShaderProgramManager::getInstance()->getProgram(name);
        EXPECT_NE(program, nullptr) << capture.text();
        EXPECT_EQ(complaints(capture.text()), warnings) << capture.text();
    }
}

std::size_t pointCount(IObject3D* object) {
    auto* indexed = dynamic_cast<ShapeIndexed3D*>(object);
    return indexed != nullptr && indexed->getShapeIndexed() != nullptr
               ? indexed->getShapeIndexed()->getPointCount()
               : 0;
}

// The parts of a level of a compound model, with their programs.
std::vector<ShapeIndexed3D*> partsOf(IObject3D* object) {
    std::list<IObject3D*> elements;
    if (object != nullptr) {
        object->supplyElements(elements, IObject3D::PLAIN | IObject3D::BLENDED);
    }
    std::vector<ShapeIndexed3D*> parts;
    for (IObject3D* element : elements) {
        parts.push_back(dynamic_cast<ShapeIndexed3D*>(element));
    }
    return parts;
}

TEST_F(ShippedDataTest, EveryModelLoadsWithThreeLevelsOfDetail) {
    {
        // The programs exist before the models, as in the game's start-up.
        CoutCapture quiet;
        for (const char* name : {"Wood", "Soil", "Hull", "Explosion", "Laser"}) {
            ASSERT_NE(ShaderProgramManager::getInstance()->getProgram(name), nullptr) << name;
        }
    }
    ModelManager* models = ModelManager::getInstance();
    models->path = dataPath;
    CoutCapture capture;
    ASSERT_TRUE(models->loadModels("models.txt")) << capture.text();
    EXPECT_TRUE(complaints(capture.text()).empty()) << capture.text();

    auto* wood = static_cast<ShaderProgramBase*>(ShaderProgramManager::getInstance()->getProgram("Wood"));
    auto* soil = static_cast<ShaderProgramBase*>(ShaderProgramManager::getInstance()->getProgram("Soil"));
    for (const auto& [name, program] : {std::pair{"asteroid", soil}, std::pair{"asteroid2", wood}}) {
        SCOPED_TRACE(name);
        IModel3D* model = models->getModel(name);
        ASSERT_NE(model, nullptr);
        const std::size_t full = pointCount(model->getObject(0));
        EXPECT_GE(full, 2000u);
        EXPECT_LE(full, 5000u);
        std::size_t expectedPoints = full;
        for (int lod = 1; lod <= 3; ++lod) {
            expectedPoints /= 2;
            EXPECT_EQ(pointCount(model->getObject(lod)), expectedPoints) << "level " << lod;
        }
        auto* shape = dynamic_cast<ShapeIndexed3D*>(model->getObject(0));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->getShaderProgram(), program);
    }

    // The ship: one indexed part per material, painted metal, a glowing canopy, burning
    // nozzles, each part about halved at every level.
    IModel3D* ship = models->getModel("spaceship");
    ASSERT_NE(ship, nullptr);
    const std::vector<ShapeIndexed3D*> parts = partsOf(ship->getObject(0));
    ASSERT_EQ(parts.size(), 3u);
    const std::vector<ShaderProgram*> programs = {
        ShaderProgramManager::getInstance()->getProgram("Hull"),
        ShaderProgramManager::getInstance()->getProgram("Laser"),
        ShaderProgramManager::getInstance()->getProgram("Explosion")};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ASSERT_NE(parts[i], nullptr);
        EXPECT_EQ(parts[i]->getShaderProgram(), programs[i]) << "part " << i;
    }
    for (int lod = 1; lod <= 3; ++lod) {
        const std::vector<ShapeIndexed3D*> coarser = partsOf(ship->getObject(lod));
        const std::vector<ShapeIndexed3D*> finer = partsOf(ship->getObject(lod - 1));
        ASSERT_EQ(coarser.size(), finer.size()) << "level " << lod;
        for (std::size_t i = 0; i < coarser.size(); ++i) {
            // Half, or a little less where a collapse leaves a point without triangles.
            EXPECT_LE(pointCount(coarser[i]), pointCount(finer[i]) / 2) << "level " << lod << ", part " << i;
            EXPECT_GE(pointCount(coarser[i]), pointCount(finer[i]) / 3) << "level " << lod << ", part " << i;
        }
    }
}

TEST_F(ShippedDataTest, ArialCoversPrintableAsciiAndLaysOutTheBanner) {
    auto* text = static_cast<ShaderProgramBase*>(ShaderProgramManager::getInstance()->getProgram("Text"));
    ASSERT_NE(text, nullptr);
    TextFont font;
    font.setShaderProgram(text);
    font.setName("Arial");
    CoutCapture capture;
    ASSERT_TRUE(font.importOFT(dataPath)) << capture.text();
    EXPECT_EQ(font.getName(), "Arial");
    for (int code = 32; code <= 126; ++code) {
        EXPECT_NE(font.getSign(static_cast<unsigned char>(code)), nullptr) << code;
    }
    // The reference letter's cell is square in pixels, so all glyphs keep their proportions.
    const TextSign* o = font.getSign('O');
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR((o->uMax - o->uMin) * font.getImageWidth(), (o->vMax - o->vMin) * font.getImageHeight(),
                1e-3);

    TextProvider provider;
    provider.font = &font;
    provider.lineLength = 10;
    provider.lineWidth = provider.baseSize * 10;
    const std::string line = "Application is not connected to a network !";
    std::unique_ptr<Shape3D> banner = provider.createQuadMessage(line);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getShape()->getTriangleCount(), 2 * line.size());
    EXPECT_TRUE(complaints(capture.text()).empty()) << capture.text();
}

} // namespace
