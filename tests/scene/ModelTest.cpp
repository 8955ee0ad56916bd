#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/FactoryManager.h"
#include "geometry/ShapeIndexed.h"
#include "geometry/Triangle.h"
#include "rendering/GLBaseStructure.h"
#include "scene/Clone3D.h"
#include "scene/Compound3D.h"
#include "scene/CompoundClone3D.h"
#include "scene/CompoundShallow3D.h"
#include "scene/IHandler3D.h"
#include "scene/Joint3D.h"
#include "scene/ModelManager.h"
#include "scene/ModelShape.h"
#include "scene/ShapeIndexed3D.h"
#include "tests/scene/SceneGlTest.h"
#include "tests/support/TemporaryDirectory.h"

using korvum::Clone3D;
using korvum::Compound3D;
using korvum::CompoundClone3D;
using korvum::IObject3D;
using korvum::ModelManager;
using korvum::ShapeIndexed3D;

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

Matrix4D translation(float x, float y, float z) {
    Matrix4D m;
    m.setI4();
    m.setPosition(x, y, z);
    return m;
}

} // namespace

// The models of tests/scene/data/models.txt, loaded once into the model manager.
class ModelTest : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        ModelManager* manager = ModelManager::getInstance();
        if (manager->size() == 0) {
            manager->path = dataPath();
            CoutCapture capture;
            loaded = manager->loadModels("models.txt");
            loadLog = capture.text();
        }
    }

    static void TearDownTestSuite() {
        CoutCapture quiet;
        ModelManager::getInstance()->cleanUp();
    }

    static ModelManager* models() { return ModelManager::getInstance(); }

    static inline bool loaded = false;
    static inline std::string loadLog;
};

TEST_F(ModelTest, ListLoadsTwoModelsWithThreeReducedLevels) {
    ASSERT_TRUE(loaded) << loadLog;
    EXPECT_TRUE(contains(loadLog, "[Information] Attempting to open model descriptor: models.txt\n"
                                  "[Information] found models list: 2 item(s)\n"
                                  "[Information] found model name: grid\n"))
        << loadLog;
    EXPECT_FALSE(contains(loadLog, "[ERROR] LOD generation")) << loadLog;
    EXPECT_FALSE(contains(loadLog, "[ERROR] loading model")) << loadLog;
    ASSERT_EQ(models()->size(), 2u);

    const std::size_t expected[] = {256, 128, 64, 32};
    for (int level = 0; level < 4; ++level) {
        IObject3D* object = models()->getObject3D("grid", level);
        ASSERT_NE(object, nullptr) << level;
        ASSERT_STREQ(object->getInstanceClassName(), "ShapeIndexed3D");
        auto* shape = static_cast<ShapeIndexed3D*>(object);
        EXPECT_EQ(shape->getShapeIndexed()->getPointCount(), expected[level]) << level;
        EXPECT_GT(shape->getStructure()->getIndexCount(), 0) << level;
    }
    EXPECT_EQ(models()->getObject3D("grid", 4), nullptr);
    EXPECT_EQ(models()->getObject3D("grid", -1), nullptr);

    // The two-part model: every level is a compound of two reduced parts.
    auto* pair = dynamic_cast<korvum::ModelShape*>(models()->getModel("pair"));
    ASSERT_NE(pair, nullptr);
    EXPECT_TRUE(pair->isCompound);
    for (int level = 0; level < 4; ++level) {
        auto* compound = dynamic_cast<Compound3D*>(models()->getObject3D("pair", level));
        ASSERT_NE(compound, nullptr) << level;
        ASSERT_EQ(compound->getJoints().size(), 2u);
        for (const auto& entry : compound->getJoints()) {
            auto* part = static_cast<ShapeIndexed3D*>(entry.second->getComponent());
            EXPECT_EQ(part->getShapeIndexed()->getPointCount(), 36u >> level) << level;
        }
    }
}

TEST_F(ModelTest, SteppingGoesThroughNoCurrentModelOnlyForwards) {
    ModelManager manager;
    manager.addModel("b", new korvum::ModelShape(&manager));
    manager.addModel("a", new korvum::ModelShape(&manager));
    ASSERT_NE(manager.getCurrentModel(), nullptr);
    EXPECT_EQ(manager.getCurrentModel()->name, "a");
    manager.modelNext();
    EXPECT_EQ(manager.getCurrentModel()->name, "b");
    manager.modelNext();
    EXPECT_EQ(manager.getCurrentModel(), nullptr);
    EXPECT_EQ(manager.createCurrentClone(), nullptr);
    manager.modelNext();
    EXPECT_EQ(manager.getCurrentModel()->name, "a");
    manager.modelPrevious();
    EXPECT_EQ(manager.getCurrentModel()->name, "b");
    manager.modelPrevious();
    EXPECT_EQ(manager.getCurrentModel()->name, "a");

    // A second model under a name replaces (and frees) the first.
    auto* replacement = new korvum::ModelShape(&manager);
    manager.addModel("a", replacement);
    EXPECT_EQ(manager.size(), 2u);
    EXPECT_EQ(manager.getModel("a"), replacement);

    CoutCapture capture;
    manager.cleanUp();
    EXPECT_EQ(capture.text(), "delete models of ModelManager\n");
    EXPECT_EQ(manager.size(), 0u);
    EXPECT_EQ(manager.getCurrentModel(), nullptr);
}

namespace {

// The points of every mother a clone draws, read through the clone's own references.
std::size_t pointsSeenBy(korvum::IClone3D& clone) {
    std::list<IObject3D*> parts;
    clone.supplyElements(parts, 3);
    std::size_t points = 0;
    for (IObject3D* part : parts) {
        const auto* mother = static_cast<ShapeIndexed3D*>(static_cast<Clone3D*>(part)->getMother());
        points += mother->getShapeIndexed()->getPointCount();
        EXPECT_EQ(static_cast<Clone3D*>(part)->getStructure(), mother->getStructure());
    }
    return points;
}

struct Replacement {
    const char* label;
    const char* model;
    std::function<void(ModelManager&)> replace;
};

} // namespace

// Whatever replaces a model, a level or a joint, the clones made before keep drawing what they
// were made from until the manager's clean-up frees it.
TEST_F(ModelTest, ClonesKeepWhatAReplacementTakesOutOfTheirModel) {
    const std::vector<Replacement> replacements = {
        {"model under the same name", "grid",
         [](ModelManager& m) { m.addModel("grid", new korvum::ModelShape(&m)); }},
        {"level of detail", "grid",
         [](ModelManager& m) { m.getModel("grid")->addObject(0, new IObject3D()); }},
        {"joint of a compound model", "pair",
         [](ModelManager& m) {
             auto* compound = static_cast<Compound3D*>(m.getObject3D("pair", 0));
             compound->addJoinedComponent(new IObject3D(), compound->getJoints().begin()->first);
         }},
    };
    for (const Replacement& replacement : replacements) {
        SCOPED_TRACE(replacement.label);
        ModelManager manager;
        manager.path = dataPath();
        {
            CoutCapture quiet;
            ASSERT_TRUE(manager.loadModels("models.txt"));
        }
        std::unique_ptr<korvum::IClone3D> clone(manager.createClone(replacement.model));
        const std::size_t before = pointsSeenBy(*clone);
        ASSERT_GT(before, 0u);
        replacement.replace(manager);
        EXPECT_EQ(pointsSeenBy(*clone), before);
        EXPECT_NE(clone->getModel()->getObject(3), nullptr);
        clone.reset();
        CoutCapture quiet;
        manager.cleanUp();
    }
}

TEST_F(ModelTest, ListFailuresAreReportedRecordByRecord) {
    const TemporaryDirectory root("vortall_scene_models");
    const std::filesystem::path& directory = root.path();
    ASSERT_FALSE(directory.empty());
    std::ofstream(directory / "empty.txt") << "0\n";
    std::ofstream(directory / "unknown.txt") << "2\nfirst Mesh second ModelShape 7\n";
    ModelManager manager;
    manager.path = directory.string() + "/";
    CoutCapture capture;
    EXPECT_TRUE(manager.loadModels("empty.txt"));
    EXPECT_FALSE(manager.loadModels("missing.txt"));
    EXPECT_TRUE(contains(capture.text(), "[ERROR] model descriptor not found\n"));
    // "Mesh" is unknown: its record fails and "second" is read as the next record's name.
    capture.clear();
    EXPECT_FALSE(manager.loadModels("unknown.txt"));
    EXPECT_TRUE(contains(capture.text(), "[ERROR] loading model: first\n")) << capture.text();
    EXPECT_TRUE(contains(capture.text(), "[Information] found model name: second\n")) << capture.text();
    // Its format number 7 loads nothing, which is no failure.
    EXPECT_EQ(manager.size(), 1u);
    EXPECT_NE(manager.getModel("second"), nullptr);
}

TEST_F(ModelTest, ClonesShareTheMothersStructureAndNeverFreeIt) {
    auto* mother = static_cast<ShapeIndexed3D*>(models()->getObject3D("grid", 0));
    ASSERT_NE(mother, nullptr);
    std::unique_ptr<korvum::IClone3D> first(models()->createClone("grid"));
    std::unique_ptr<korvum::IClone3D> second(models()->createClone("grid"));
    ASSERT_STREQ(first->getInstanceClassName(), "Clone3D");
    EXPECT_EQ(static_cast<Clone3D*>(first.get())->getMother(), mother);
    EXPECT_EQ(first->getStructure(), mother->getStructure());
    EXPECT_EQ(second->getStructure(), mother->getStructure());
    EXPECT_EQ(programName(first->getShaderProgram()), "Wood");
    first.reset();
    second.reset();
    ASSERT_NE(mother->getStructure(), nullptr);
    EXPECT_NE(mother->getStructure()->getVertexArray(), 0u);

    // Still drawable: seen from above, the grid (resting on its lowest point, which is
    // inside it) covers the middle of the view.
    ShaderProgramBase* wood = program("Wood");
    Matrix4D projection, view;
    projection.setI4();
    view.setI4();
    view.rotX(-1.5707964f); // world z becomes view y
    view.enlarge(0.1f);
    wood->use();
    wood->setMatrixProjection(&projection);
    wood->setMatrixView(&view);
    GlContext& gl = GlContext::get();
    gl.clear(0.0f, 0.0f, 0.0f);
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    mother->draw();
    if (culling) {
        glEnable(GL_CULL_FACE);
    }
    EXPECT_EQ(gl.pixel(gl.width() / 2, gl.height() / 2) >> 24, 0xCCu);
}

TEST_F(ModelTest, ACloneKeepsItsOwnProgramAndIsPickedThroughItsOwnMatrix) {
    auto* mother = static_cast<ShapeIndexed3D*>(models()->getObject3D("grid", 0));
    Clone3D clone;
    clone.setShaderProgram(program("Laser"));
    clone.setModel(models()->getModel("grid"));
    EXPECT_EQ(programName(clone.getShaderProgram()), "Laser");
    EXPECT_EQ(clone.limitMin, mother->limitMin);

    *clone.getMatrixObjectChange() = translation(10.0f, 0.0f, 0.0f);
    clone.changeMatrixObject();
    EXPECT_FLOAT_EQ(clone.worldLimitMin.x, mother->limitMin.x + 10.0f);

    const Vector4D down(0.0f, -1.0f, 0.0f, 0.0f);
    const float x = 0.5f * (mother->limitMin.x + mother->limitMax.x) + 0.3f;
    const float z = 0.5f * (mother->limitMin.z + mother->limitMax.z) + 0.6f;
    korvum::Triangle atMother, atClone;
    ASSERT_TRUE(mother->getIntersectingLine(Vector4D(x, 5.0f, z, 1.0f), down, atMother));
    ASSERT_TRUE(clone.getIntersectingLine(Vector4D(x + 10.0f, 5.0f, z, 1.0f), down, atClone));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(*atClone.getPoint(k), *atMother.getPoint(k) + Vector4D(10.0f, 0.0f, 0.0f, 0.0f)) << k;
    }
    korvum::Triangle missed;
    EXPECT_FALSE(clone.getIntersectingLine(Vector4D(x - 20.0f, 5.0f, z, 1.0f), down, missed));
}

TEST_F(ModelTest, CompoundCloneMovesItsParts) {
    std::unique_ptr<korvum::IClone3D> created(models()->createClone("pair"));
    ASSERT_STREQ(created->getInstanceClassName(), "CompoundClone3D");
    auto* clone = static_cast<CompoundClone3D*>(created.get());
    ASSERT_NE(clone->getCompoundShallow(), nullptr);
    auto* model = static_cast<Compound3D*>(models()->getObject3D("pair", 0));

    *clone->getMatrixObjectChange() = translation(5.0f, 0.0f, 0.0f);
    clone->changeMatrixObject();
    std::list<IObject3D*> parts;
    clone->supplyElements(parts, 3);
    ASSERT_EQ(parts.size(), 2u);
    auto modelPart = model->getJoints().begin();
    for (IObject3D* part : parts) {
        ASSERT_STREQ(part->getInstanceClassName(), "Clone3D");
        EXPECT_EQ(part->getMatrixObject()->getPosition(), Vector4D(5.0f, 0.0f, 0.0f, 1.0f));
        // Each part draws the model part's buffers.
        auto* modelShape = static_cast<ShapeIndexed3D*>(modelPart->second->getComponent());
        EXPECT_EQ(static_cast<Clone3D*>(part)->getStructure(), modelShape->getStructure());
        ++modelPart;
    }
    EXPECT_EQ(model->getMatrixObject()->getPosition(), Vector4D(0.0f, 0.0f, 0.0f, 1.0f));

    // Picking above the first part finds it, moved by the clone's matrix.
    const IObject3D* first = model->getJoints().begin()->second->getComponent();
    const float x = 0.5f * (first->limitMin.x + first->limitMax.x) + 0.3f;
    const float z = 0.5f * (first->limitMin.z + first->limitMax.z) + 0.6f;
    korvum::Triangle hit;
    ASSERT_TRUE(clone->getIntersectingLine(Vector4D(x + 5.0f, 5.0f, z, 1.0f), Vector4D(0, -1, 0, 0), hit));
    EXPECT_GE(hit.getIsoBaryCenter().x, first->limitMin.x + 5.0f);
    EXPECT_LE(hit.getIsoBaryCenter().x, first->limitMax.x + 5.0f);
}

TEST_F(ModelTest, HandlersHoldOneCloneOrModelObjectPerLevel) {
    std::unique_ptr<korvum::IHandler3D> clones(models()->createClones("grid"));
    ASSERT_NE(clones, nullptr);
    for (int16_t level = 0; level < 4; ++level) {
        auto* clone = dynamic_cast<Clone3D*>(clones->getRepresentative(level));
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->getMother(), models()->getObject3D("grid", level));
    }
    std::unique_ptr<korvum::IHandler3D> own(models()->getModel("grid")->getObjects());
    EXPECT_FALSE(own->ownsRepresentatives);
    EXPECT_EQ(own->getRepresentative(2), models()->getObject3D("grid", 2));
}

TEST_F(ModelTest, ClonesRoundTripThroughTheirTextForm) {
    std::unique_ptr<korvum::IClone3D> clone(models()->createClone("grid"));
    std::unique_ptr<korvum::IClone3D> compound(models()->createClone("pair"));
    *clone->getMatrixObjectChange() = translation(1.0f, 2.0f, 3.0f);
    clone->changeMatrixObject();
    compound->elementType = IObject3D::BLENDED;
    *compound->getMatrixObjectChange() = translation(-4.0f, 0.5f, 0.0f);
    compound->changeMatrixObject();
    EXPECT_TRUE(clone->isSerializable());
    EXPECT_TRUE(compound->isSerializable());

    std::stringstream stream;
    ASSERT_TRUE(clone->save(stream));
    const std::string cloneText = stream.str();
    EXPECT_EQ(cloneText.substr(0, 10), "Clone3D\n1\n");
    EXPECT_EQ(cloneText.substr(cloneText.size() - 10), "Wood\ngrid\n"); // program, then model name
    ASSERT_TRUE(compound->save(stream));

    for (korvum::IClone3D* original : {clone.get(), compound.get()}) {
        std::string className;
        stream >> className;
        EXPECT_EQ(className, original->getInstanceClassName());
        std::unique_ptr<ISerializable> created(
            korvum::FactoryManager::getInstance()->createObject(className));
        auto* loaded = dynamic_cast<korvum::IClone3D*>(created.get());
        ASSERT_NE(loaded, nullptr);
        ASSERT_TRUE(loaded->load(stream));
        EXPECT_EQ(loaded->getModel(), original->getModel());
        EXPECT_EQ(loaded->elementType, original->elementType);
        EXPECT_EQ(programName(loaded->getShaderProgram()), programName(original->getShaderProgram()));
        EXPECT_EQ(loaded->getMatrixObject()->getPosition(), original->getMatrixObject()->getPosition());
        std::list<IObject3D*> loadedParts, originalParts;
        loaded->supplyElements(loadedParts, 3);
        original->supplyElements(originalParts, 3);
        ASSERT_EQ(loadedParts.size(), originalParts.size());
        for (auto l = loadedParts.begin(), o = originalParts.begin(); l != loadedParts.end(); ++l, ++o) {
            EXPECT_EQ(static_cast<korvum::Object3D*>(*l)->getStructure(),
                      static_cast<korvum::Object3D*>(*o)->getStructure());
            EXPECT_EQ((*l)->getMatrixObject()->getPosition(), (*o)->getMatrixObject()->getPosition());
        }
    }
}

TEST_F(ModelTest, FactoryCopiesOfClonesShareTheSameGeometry) {
    std::unique_ptr<korvum::IClone3D> clone(models()->createClone("grid"));
    std::unique_ptr<korvum::IClone3D> compound(models()->createClone("pair"));
    for (korvum::IClone3D* original : {clone.get(), compound.get()}) {
        std::unique_ptr<ISerializable> copied(korvum::FactoryManager::getInstance()->createObject(*original));
        auto* copy = dynamic_cast<korvum::IClone3D*>(copied.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getModel(), original->getModel());
        std::list<IObject3D*> copyParts, originalParts;
        copy->supplyElements(copyParts, 3);
        original->supplyElements(originalParts, 3);
        ASSERT_EQ(copyParts.size(), originalParts.size());
        EXPECT_NE(copyParts.front(), originalParts.front());
        EXPECT_EQ(static_cast<korvum::Object3D*>(copyParts.front())->getStructure(),
                  static_cast<korvum::Object3D*>(originalParts.front())->getStructure());
    }
}

TEST_F(ModelTest, FlatShapeModelsKeepTheirFullLevelOnly) {
    const TemporaryDirectory root("vortall_scene_flat");
    const std::filesystem::path& directory = root.path();
    ASSERT_FALSE(directory.empty());
    for (const char* file : {"textured.obj", "textured.mtl"}) {
        std::filesystem::copy_file(dataPath() + file, directory / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::ofstream(directory / "list.txt") << "1\npanel ModelShape 1 textured.obj\n";
    ModelManager manager;
    manager.path = directory.string() + "/";
    CoutCapture capture;
    // The record is recognised, so the list loads; only the reduced levels are missing.
    EXPECT_TRUE(manager.loadModels("list.txt"));
    EXPECT_TRUE(contains(capture.text(), "[ERROR] LOD generation for model is addressed with error\n"))
        << capture.text();
    ASSERT_NE(manager.getObject3D("panel", 0), nullptr);
    EXPECT_STREQ(manager.getObject3D("panel", 0)->getInstanceClassName(), "Shape3D");
    EXPECT_EQ(manager.getObject3D("panel", 2), nullptr);
    manager.cleanUp();
}

TEST_F(ModelTest, ShallowCopiesCloneNestedCompoundsAndDropOtherParts) {
    auto* model = static_cast<Compound3D*>(models()->getObject3D("pair", 0));
    auto* firstPart = static_cast<ShapeIndexed3D*>(model->getJoints().begin()->second->getComponent());
    Compound3D outer;
    auto* nested = new Compound3D();
    nested->addJoinedComponent(new ShapeIndexed3D(*firstPart));
    outer.addJoinedComponent(nested, "nested");
    outer.addJoinedComponent(new IObject3D(), "plain");
    outer.addJoinedComponent(new ShapeIndexed3D(*firstPart), "shape");

    CoutCapture capture;
    korvum::CompoundShallow3D shallow(outer);
    EXPECT_EQ(capture.text(), "fidelity loss on cloning for compound in element of name: plain\n");
    EXPECT_STREQ(shallow.getInstanceClassName(), "Compound3D");
    ASSERT_EQ(shallow.getJoints().size(), 2u);
    EXPECT_STREQ(shallow.getJoints().at("nested")->getComponent()->getInstanceClassName(), "CompoundClone3D");
    auto* clone = static_cast<Clone3D*>(shallow.getJoints().at("shape")->getComponent());
    EXPECT_EQ(clone->getStructure(),
              static_cast<ShapeIndexed3D*>(outer.getJoints().at("shape")->getComponent())->getStructure());
}

TEST_F(ModelTest, LoadingAnUnknownProgramFails) {
    std::stringstream stream("1\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\nNoSuchProgram\ngrid\n");
    Clone3D clone;
    CoutCapture capture;
    EXPECT_FALSE(clone.load(stream));
    EXPECT_TRUE(contains(capture.text(), "[Error] ShaderType not found in Object3D\n")) << capture.text();
    // The model is still linked, and the clone takes its mother's program instead.
    EXPECT_EQ(clone.getModel(), models()->getModel("grid"));
    EXPECT_EQ(programName(clone.getShaderProgram()), "Wood");
}
