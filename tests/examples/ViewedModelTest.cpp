// The viewer's model with its levels of detail, and the index of a picked triangle, on the
// shipped models and shader programs.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/World.h"
#include "examples/viewer/ShapeParts.h"
#include "examples/viewer/TriangleLocator.h"
#include "examples/viewer/ViewedModel.h"
#include "foundation/Matrix4D.h"
#include "geometry/Shape.h"
#include "geometry/Triangle.h"
#include "rendering/ShaderProgramManager.h"
#include "scene/IClone3D.h"
#include "scene/ModelManager.h"
#include "scene/Object3D.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"
#include "tests/support/TemporaryDirectory.h"

using viewer::ShapeParts;
using viewer::TriangleLocator;
using viewer::ViewedModel;

namespace {

const std::string shippedData = std::string(VORTALL_SOURCE_DIR) + "/data/";

class ViewedModelTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        korvum::ShaderProgramManager::getInstance()->setPath(shippedData + "Shaders/");
    }

    static void TearDownTestSuite() {
        CoutCapture quiet;
        korvum::ModelManager::getInstance()->cleanUp();
    }

    // Loads a file; the loader's messages go into log.
    static bool load(ViewedModel& model, const std::string& file, std::string& error, std::string& log) {
        CoutCapture capture;
        const bool loaded = model.load(file, error);
        log = capture.text();
        return loaded;
    }
};

class ShippedModels : public ViewedModelTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedModels, EveryGeneratedLevelHasFewerTriangles) {
    ViewedModel model;
    std::string error;
    std::string log;
    ASSERT_TRUE(load(model, shippedData + GetParam() + ".obj", error, log)) << error << "\n" << log;
    EXPECT_EQ(model.getName(), GetParam());
    ASSERT_EQ(model.getLevelCount(), 4) << log;
    EXPECT_GT(model.getTriangleCount(3), 0u);
    for (int level = 1; level < 4; ++level) {
        EXPECT_LT(model.getTriangleCount(level), model.getTriangleCount(level - 1)) << "level " << level;
    }
    EXPECT_EQ(model.getTriangleCount(4), 0u);
    // A clone of a level shows that level's triangles.
    for (int level = 0; level < 4; ++level) {
        const std::unique_ptr<korvum::IClone3D> clone = model.createClone(level);
        EXPECT_EQ(ShapeParts(*clone).triangleCount(), model.getTriangleCount(level)) << "level " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedModels, ::testing::Values("asteroid", "asteroid2", "spaceship"));

// A textured panel with its material and its image beside it, in another directory than the
// shipped data: the texture is found there. Textured shapes get no generated levels.
TEST_F(ViewedModelTest, ATexturedModelFindsItsImageBesideItAndHasOneLevel) {
    ViewedModel model;
    std::string error;
    std::string log;
    ASSERT_TRUE(load(model, std::string(VORTALL_SOURCE_DIR) + "/tests/scene/data/textured.obj", error, log))
        << error << "\n"
        << log;
    EXPECT_EQ(log.find("Texture is missing"), std::string::npos) << log;
    const auto* panel =
        dynamic_cast<korvum::Object3D*>(korvum::ModelManager::getInstance()->getObject3D("textured", 0));
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->getTexture(), nullptr);
    EXPECT_EQ(model.getLevelCount(), 1);
    EXPECT_EQ(model.getTriangleCount(0), 2u);
}

struct BadFile {
    std::string name;
    std::string contents; // written into a fresh directory; "<directory>" makes a directory
    std::string error;    // the end of the error, after the file name
    std::string loaderMessage;
};

class BadFiles : public ViewedModelTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, AreRefusedWithTheReason) {
    const BadFile& bad = GetParam();
    TemporaryDirectory directory("viewer_model");
    std::string file = (directory.path() / bad.name).string();
    if (bad.contents == "<directory>") {
        std::filesystem::create_directory(file);
    } else if (!bad.contents.empty() || bad.name != "missing.obj") {
        directory.write(bad.name, bad.contents);
    }
    ViewedModel model;
    std::string error;
    std::string log;
    EXPECT_FALSE(load(model, file, error, log));
    EXPECT_EQ(error, file + ": " + bad.error);
    EXPECT_NE(log.find(bad.loaderMessage), std::string::npos) << log;
    EXPECT_EQ(model.getLevelCount(), 0);
}

// Triangle `index` of the object, placed in the world as picking hands it back.
korvum::Triangle placedTriangle(korvum::IObject3D& object, std::size_t index) {
    std::size_t first = 0;
    const ShapeParts parts(object);
    for (const ShapeParts::Part& part : parts.get()) {
        if (index < first + part.shape->getTriangleCount()) {
            auto triangle = std::next(part.shape->getTriangles().begin(), static_cast<long>(index - first));
            korvum::Triangle placed(**triangle);
            placed.transform(*part.placement);
            return placed;
        }
        first += part.shape->getTriangleCount();
    }
    return {};
}

const std::string unreadable = "no model could be read from it (the loader's messages above say where)";

INSTANTIATE_TEST_SUITE_P(
    Files, BadFiles,
    ::testing::Values(BadFile{"missing.obj", "", "cannot open", ""},
                      BadFile{"folder.obj", "<directory>", "not a regular file", ""},
                      BadFile{"two words.obj", "v 0 0 0\n",
                              "the model loader reads file names without blanks", ""},
                      BadFile{"empty.obj", "", unreadable, "[ERROR] model is empty"},
                      BadFile{"point.obj", "v 1\nf 1 1 1\n", unreadable, "[ERROR] point ill-formed"},
                      BadFile{"face.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1\n", unreadable,
                              "[ERROR] face ill-formed"}));

// The spaceship is a compound of three shape objects: its triangles are counted through them.
class TriangleLocatorTest : public ViewedModelTest {
protected:
    void SetUp() override {
        ViewedModelTest::SetUp();
        std::string error;
        std::string log;
        ASSERT_TRUE(load(ship, shippedData + "spaceship.obj", error, log)) << error << log;
        clone = ship.createClone(1);
        Matrix4D placement;
        placement.setI4();
        placement.rotY(0.7f);
        placement.rotX(-0.3f);
        placement.setPosition(4.0f, -2.0f, -9.0f);
        *clone->getMatrixObjectChange() = placement;
        clone->changeMatrixObject();
        clone->updateLimits();
    }

    ViewedModel ship;
    std::unique_ptr<korvum::IClone3D> clone;
};

TEST_F(TriangleLocatorTest, FindsEveryPlacedTriangleAtItsIndex) {
    const std::size_t count = ShapeParts(*clone).triangleCount();
    ASSERT_EQ(ShapeParts(*clone).get().size(), 3u);
    for (std::size_t index = 0; index < count; index += 7) {
        EXPECT_EQ(TriangleLocator::indexOf(*clone, placedTriangle(*clone, index)),
                  std::optional<std::size_t>(index));
    }
    EXPECT_EQ(TriangleLocator::indexOf(*clone, placedTriangle(*clone, count - 1)),
              std::optional<std::size_t>(count - 1));
}

TEST_F(TriangleLocatorTest, ATriangleOfNoPartHasNoIndex) {
    korvum::Triangle elsewhere = placedTriangle(*clone, 0);
    Matrix4D away;
    away.setI4();
    away.setPosition(0.0f, 50.0f, 0.0f);
    elsewhere.transform(away);
    EXPECT_EQ(TriangleLocator::indexOf(*clone, elsewhere), std::nullopt);
}

// What the world's picking hands back is found, and the triangle at the index found is
// crossed by the pick ray.
TEST_F(TriangleLocatorTest, FindsWhatTheWorldPicks) {
    korvum::World world;
    korvum::IClone3D* shown = clone.release();
    world.addElement("spaceship", shown);
    const std::size_t count = ShapeParts(*shown).triangleCount();
    int picked = 0;
    for (std::size_t target = 0; target < count; target += 11) {
        const korvum::Triangle aimedAt = placedTriangle(*shown, target);
        Vector4D direction = aimedAt.getNormal() * -1.0f;
        direction.w = 0.0f;
        const Vector4D origin = aimedAt.getIsoBaryCenter() - direction * 30.0f;
        korvum::Triangle hit;
        if (world.pickObject(origin, direction, hit) != shown) {
            continue;
        }
        ++picked;
        const std::optional<std::size_t> index = TriangleLocator::indexOf(*shown, hit);
        ASSERT_TRUE(index.has_value()) << "target " << target;
        EXPECT_TRUE(placedTriangle(*shown, *index).isIntersectingLine(origin, direction))
            << "target " << target;
    }
    EXPECT_GT(picked, static_cast<int>(count / 11 / 2));
}

} // namespace
