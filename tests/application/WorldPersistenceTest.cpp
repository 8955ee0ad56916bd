#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "application/World.h"
#include "foundation/FactoryManager.h"
#include "geometry/Shape.h"
#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderProgramManager.h"
#include "scene/Clone3D.h"
#include "scene/CompoundClone3D.h"
#include "scene/ModelManager.h"
#include "scene/ModelShape.h"
#include "scene/Shape3D.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

namespace {

using korvum::Clone3D;
using korvum::World;

class WorldPersistence : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // An application destroyed earlier in this binary ends the factory service.
        korvum::FactoryManager::getInstance()->syndicateFactory("Clone3D", &Clone3D::factory);
        korvum::FactoryManager::getInstance()->syndicateFactory("CompoundClone3D",
                                                                &korvum::CompoundClone3D::factory);

        korvum::ShaderProgramManager* programs = korvum::ShaderProgramManager::getInstance();
        ASSERT_NE(programs, nullptr);
        programs->setPath(std::string(APPLICATION_TEST_DATA) + "Shaders/");
        program = static_cast<ShaderProgramBase*>(programs->getProgram("Wood"));
        ASSERT_NE(program, nullptr);

        models = korvum::ModelManager::getInstance();
        models->cleanUp();
        auto* model = new korvum::ModelShape(models);
        mother = new korvum::Shape3D(korvum::Shape::generateCube().release());
        mother->setShaderProgram(program);
        model->addObject(0, mother);
        models->addModel("rockmodel", model);
    }

    void TearDown() override { models->cleanUp(); }

    Clone3D* makeClone(float x, float y, float z) {
        auto* clone = static_cast<Clone3D*>(models->createClone("rockmodel"));
        clone->getMatrixObjectChange()->setPosition(x, y, z);
        clone->changeMatrixObject();
        return clone;
    }

    CoutCapture quiet;
    ShaderProgramBase* program = nullptr;
    korvum::ModelManager* models = nullptr;
    korvum::Shape3D* mother = nullptr;
};

std::string contextOf(World& world) {
    std::ostringstream context;
    world.saveContext(context);
    return context.str();
}

TEST_F(WorldPersistence, ACloneAndTheViewSurviveASaveAndLoad) {
    std::string saved;
    Matrix4D savedView;
    {
        World world;
        world.rotY(0.25f);
        world.moveIn(3.0f);
        world.setPhong(Vector4D(0.2f, 0.8f, 0.8f, 2.0f));
        world.addElement("<RootName>3", makeClone(4.0f, 5.0f, 6.0f));
        world.addElement("plain", new korvum::Shape3D(korvum::Shape::generateCube().release()));
        savedView = world.getView();
        std::ostringstream out;
        ASSERT_TRUE(world.save(out));
        saved = out.str();
    }
    EXPECT_NE(saved.find("\n1\n<RootName>3\nClone3D\n"), std::string::npos) << saved;

    World loaded;
    std::istringstream in(saved);
    EXPECT_TRUE(loaded.load(in));
    ASSERT_EQ(loaded.elements.size(), 1u);
    ASSERT_EQ(loaded.elements.count("<RootName>3"), 1u);
    auto* clone = dynamic_cast<Clone3D*>(loaded.elements.at("<RootName>3"));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getMother(), mother);
    EXPECT_EQ(clone->getShaderProgram(), program);
    const Matrix4D* placement = clone->getMatrixObject();
    EXPECT_FLOAT_EQ(placement->m[12], 4.0f);
    EXPECT_FLOAT_EQ(placement->m[13], 5.0f);
    EXPECT_FLOAT_EQ(placement->m[14], 6.0f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(loaded.getView().m[i], savedView.m[i], 1e-5f);
    }
    EXPECT_TRUE(loaded.viewChanged);
    EXPECT_NEAR(loaded.phong.y, 0.8f, 1e-6f);
    // The camera follows the loaded view.
    EXPECT_NEAR(loaded.camera.norm3D(), 3.0f, 1e-4f);
}

TEST_F(WorldPersistence, OnlySerializableObjectsAreWritten) {
    World world;
    world.addElement(new korvum::Shape3D(korvum::Shape::generateCube().release()));
    EXPECT_EQ(world.getSizeSerializableObjects(), 0);
    std::ostringstream out;
    ASSERT_TRUE(world.save(out));
    EXPECT_EQ(out.str(), contextOf(world) + "0\n");

    World loaded;
    std::istringstream in(out.str());
    EXPECT_TRUE(loaded.load(in));
    EXPECT_TRUE(loaded.elements.empty());
}

TEST_F(WorldPersistence, AnUnknownClassStopsTheLoadingWithOneError) {
    World source;
    const std::string stream = contextOf(source) + "2\nfirst Shape3D\n1\n0 0 0\nsecond Clone3D\n";
    World loaded;
    {
        std::istringstream in(stream);
        ASSERT_TRUE(loaded.loadContext(in));
        CoutCapture capture;
        EXPECT_FALSE(loaded.loadObjects(in));
        EXPECT_EQ(capture.text(), "[Error] Factory creation error in World !\n");
    }
    EXPECT_TRUE(loaded.elements.empty());
    std::istringstream again(stream);
    EXPECT_TRUE(loaded.load(again));
    EXPECT_TRUE(loaded.elements.empty());
}

TEST_F(WorldPersistence, ALoadedNameAlreadyInUseIsReplaced) {
    std::ostringstream out;
    {
        World world;
        world.addElement("rock", makeClone(1.0f, 0.0f, 0.0f));
        ASSERT_TRUE(world.save(out));
    }
    World target;
    target.addElement("rock", makeClone(9.0f, 0.0f, 0.0f));
    std::istringstream in(out.str());
    EXPECT_TRUE(target.load(in));
    ASSERT_EQ(target.elements.size(), 2u);
    EXPECT_FLOAT_EQ(target.elements.at("rock")->getMatrixObject()->m[12], 9.0f);
    EXPECT_FLOAT_EQ(target.elements.at("<RootName>0")->getMatrixObject()->m[12], 1.0f);
}

TEST_F(WorldPersistence, AnObjectThatFailsToLoadIsDroppedAndTheNextOneLoads) {
    World source;
    std::ostringstream identity;
    Matrix4D::getI4().save(identity);
    const std::string broken = "broken Clone3D\n1\n" + identity.str() + "NoSuchProgram\nrockmodel\n";
    const std::string good = "good Clone3D\n1\n" + identity.str() + "Wood\nrockmodel\n";
    World loaded;
    std::istringstream in(contextOf(source) + "2\n" + broken + good);
    ASSERT_TRUE(loaded.loadContext(in));
    CoutCapture capture;
    EXPECT_FALSE(loaded.loadObjects(in));
    EXPECT_NE(capture.text().find("[Error] ShaderType not found in Object3D"), std::string::npos);
    EXPECT_EQ(loaded.elements.size(), 1u);
    EXPECT_EQ(loaded.elements.count("good"), 1u);
}

TEST_F(WorldPersistence, LinkObjectsListsTheClassNames) {
    World world;
    world.addElement("b", makeClone(0.0f, 0.0f, 0.0f));
    world.addElement("a", new korvum::Shape3D(korvum::Shape::generateCube().release()));
    CoutCapture capture;
    world.linkObjects();
    EXPECT_EQ(capture.text(), "Shape3D\nClone3D\n");
}

} // namespace
