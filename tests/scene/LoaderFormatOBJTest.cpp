#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "geometry/Shape.h"
#include "geometry/ShapeIndexed.h"
#include "geometry/Triangle.h"
#include "geometry/TriangleTextured.h"
#include "rendering/GLBaseStructure.h"
#include "scene/Compound3D.h"
#include "scene/Joint3D.h"
#include "scene/Shape3D.h"
#include "scene/ShapeIndexed3D.h"
#include "tests/scene/SceneGlTest.h"
#include "tests/support/TemporaryDirectory.h"

using korvum::Compound3D;
using korvum::Shape3D;
using korvum::ShapeIndexed3D;

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::vector<Shape3D*> partsOf(korvum::IObject3D* object) {
    std::vector<Shape3D*> parts;
    for (const auto& entry : static_cast<Compound3D*>(object)->getJoints()) {
        parts.push_back(static_cast<Shape3D*>(entry.second->getComponent()));
    }
    return parts;
}

} // namespace

class LoaderFormatOBJTest : public SceneGlTest {};

TEST_F(LoaderFormatOBJTest, PlainCubeIsOneSmoothShapeRestingOnTheGround) {
    Loaded cube = load("cube.obj");
    ASSERT_TRUE(cube.ok) << cube.log;
    EXPECT_FALSE(cube.compound);
    EXPECT_TRUE(contains(cube.log, "[ERROR] file for model not found: " + dataPath() + "cube.mtl\n"))
        << cube.log;
    ASSERT_STREQ(cube.object->getInstanceClassName(), "ShapeIndexed3D");
    auto* shape = static_cast<ShapeIndexed3D*>(cube.object.get());
    EXPECT_EQ(shape->getShape()->getTriangleCount(), 12u);
    EXPECT_EQ(shape->getShapeIndexed()->getPointCount(), 8u);
    EXPECT_EQ(programName(shape->getShaderProgram()), "Wood");
    EXPECT_EQ(shape->getTexture(), nullptr);
    // Made: 8 shared vertices, 36 indices.
    EXPECT_EQ(shape->getStructure()->getIndexCount(), 36);
    EXPECT_EQ(shape->limitMin, Vector4D(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(shape->limitMax, Vector4D(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST_F(LoaderFormatOBJTest, ShapecenterKeepsTheModelledCoordinates) {
    Loaded cube = load("cube_center.obj");
    ASSERT_TRUE(cube.ok) << cube.log;
    EXPECT_EQ(cube.object->limitMin, Vector4D(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(cube.object->limitMax, Vector4D(1.0f, 2.0f, 1.0f, 1.0f));
}

TEST_F(LoaderFormatOBJTest, MapKdGivesATexturedFlatShape) {
    Loaded panel = load("textured.obj");
    ASSERT_TRUE(panel.ok) << panel.log;
    ASSERT_STREQ(panel.object->getInstanceClassName(), "Shape3D");
    auto* shape = static_cast<Shape3D*>(panel.object.get());
    EXPECT_EQ(programName(shape->getShaderProgram()), "MapTextured");
    EXPECT_EQ(shape->getTexture(), korvum::TextureManager::getInstance()->getTexture("stone"));
    EXPECT_NE(shape->getTexture(), nullptr);
    EXPECT_TRUE(shape->isTextured());
    ASSERT_EQ(shape->getShape()->getTriangleCount(), 2u);
    for (const korvum::Triangle* t : shape->getShape()->getTriangles()) {
        EXPECT_STREQ(t->getInstanceClassName(), "TriangleTextured");
    }
    // Corners 1, 2, 3 carry the UVs (0, 0), (1, 0), (1, 1); the flat normal faces +z.
    const GPattern* vertices = shape->getStructure()->getPatterns();
    ASSERT_NE(vertices, nullptr);
    EXPECT_FLOAT_EQ(vertices[1].u, 1.0f);
    EXPECT_FLOAT_EQ(vertices[1].v, 0.0f);
    EXPECT_FLOAT_EQ(vertices[2].v, 1.0f);
    EXPECT_FLOAT_EQ(vertices[2].nz, 1.0f);
}

TEST_F(LoaderFormatOBJTest, TwoMaterialsGiveACompoundOfTwoShapes) {
    Loaded model = load("two_materials.obj");
    ASSERT_TRUE(model.ok) << model.log;
    EXPECT_TRUE(model.compound);
    ASSERT_STREQ(model.object->getInstanceClassName(), "Compound3D");
    const std::vector<Shape3D*> parts = partsOf(model.object.get());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(static_cast<Compound3D*>(model.object.get())->getJoints().begin()->first, "<Base>0");
    EXPECT_EQ(programName(parts[0]->getShaderProgram()), "Laser");
    EXPECT_EQ(programName(parts[1]->getShaderProgram()), "Wood");
    EXPECT_EQ(parts[0]->getShape()->getTriangleCount(), 2u);
    EXPECT_EQ(parts[1]->getShape()->getTriangleCount(), 1u);
    EXPECT_EQ(model.object->limitMax.z, 3.0f);
}

TEST_F(LoaderFormatOBJTest, FiveCornerFaceIsAFanFromTheFirstCorner) {
    Loaded fan = load("fan.obj");
    ASSERT_TRUE(fan.ok) << fan.log;
    const auto& triangles = static_cast<Shape3D*>(fan.object.get())->getShape()->getTriangles();
    const Vector4D corners[] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 1, 0, 1}, {1, 2, 0, 1}, {0, 1, 0, 1}};
    const int expected[3][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}};
    ASSERT_EQ(triangles.size(), 3u);
    int t = 0;
    for (const korvum::Triangle* triangle : triangles) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(*triangle->getPoint(k), corners[expected[t][k]]) << "triangle " << t << " corner " << k;
        }
        ++t;
    }
}

TEST_F(LoaderFormatOBJTest, FacesBetweenOtherLinesKeepTheirPlace) {
    // Each face takes the position lines and the object of its own place in the file, wherever
    // the other lines stand and however the file ends.
    const TemporaryDirectory root("vortall_scene_loader");
    const std::filesystem::path& directory = root.path();
    ASSERT_FALSE(directory.empty());
    using Part = std::vector<std::vector<Vector4D>>; // the corners of each triangle, in order
    struct Case {
        const char* name;
        const char* text;
        std::vector<Part> parts;
    };
    const Vector4D a(0, 0, 0, 1), b(1, 0, 0, 1), c(0, 1, 0, 1), d(1, 1, 0, 1), e(0, 0, 1, 1);
    const Case cases[] = {
        {"a position line after a face",
         "# shapecenter\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv 1 1 0\nf 2 4 3\n",
         {{{a, b, c}, {b, d, c}}}},
        {"the last face without an end of line",
         "# shapecenter\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 2 4 3",
         {{{a, b, c}, {b, d, c}}}},
        {"objects between faces",
         "# shapecenter\no first\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 3 2 1\no second\nv 0 0 1\nf 1 2 "
         "4\nf 4 2 3 1\n",
         {{{a, b, c}, {c, b, a}}, {{a, b, e}, {e, b, c}, {e, c, a}}}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        std::ofstream(directory / "faces.obj") << t.text;
        Loaded model = load("faces.obj", directory.string() + "/");
        ASSERT_TRUE(model.ok) << model.log;
        const std::vector<Shape3D*> parts =
            model.compound ? partsOf(model.object.get())
                           : std::vector<Shape3D*>{static_cast<Shape3D*>(model.object.get())};
        ASSERT_EQ(parts.size(), t.parts.size());
        for (std::size_t p = 0; p < parts.size(); ++p) {
            std::vector<std::vector<Vector4D>> corners;
            for (const korvum::Triangle* triangle : parts[p]->getShape()->getTriangles()) {
                corners.push_back({*triangle->getPoint(0), *triangle->getPoint(1), *triangle->getPoint(2)});
            }
            EXPECT_EQ(corners, t.parts[p]) << "part " << p;
        }
    }
}

TEST_F(LoaderFormatOBJTest, VSlashVtCornersAreRefused) {
    Loaded model = load("slash_form.obj");
    EXPECT_FALSE(model.ok);
    EXPECT_EQ(model.object, nullptr);
    EXPECT_TRUE(contains(
        model.log, "[ERROR] face index definition not consistent with OBJ specification on v/vt/vn or v//vn\n"
                   "[ERROR] face ill-formed\n"))
        << model.log;
}

TEST_F(LoaderFormatOBJTest, MapmaterialOnAnUndefinedMaterialCreatesItWithoutMakingItCurrent) {
    Loaded model = load("mapmaterial.obj");
    ASSERT_TRUE(model.ok) << model.log;
    const std::vector<Shape3D*> parts = partsOf(model.object.get());
    ASSERT_EQ(parts.size(), 2u);
    // "Stone" got the program Laser; the map_Kd after it still went to "Marble".
    EXPECT_EQ(programName(parts[0]->getShaderProgram()), "Laser");
    EXPECT_EQ(parts[0]->getTexture(), nullptr);
    EXPECT_EQ(programName(parts[1]->getShaderProgram()), "MapTextured");
    EXPECT_NE(parts[1]->getTexture(), nullptr);
}

TEST_F(LoaderFormatOBJTest, RepeatedNewmtlWarnsAndMakesTheEarlierMaterialCurrent) {
    Loaded model = load("repeated.obj");
    ASSERT_TRUE(model.ok) << model.log;
    EXPECT_TRUE(contains(
        model.log, "[Warning] Material [First] already exists cannot be recreated ! It is now the current "
                   "applicable material\n[Warning] Material creation failed!\n"))
        << model.log;
    const std::vector<Shape3D*> parts = partsOf(model.object.get());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->getTexture(), nullptr); // usemtl Second
    EXPECT_NE(parts[1]->getTexture(), nullptr); // usemtl First, textured after the repetition
}

TEST_F(LoaderFormatOBJTest, TrailingUsemtlLeavesTheModelEmpty) {
    Loaded model = load("trailing.obj");
    EXPECT_FALSE(model.ok);
    EXPECT_EQ(model.object, nullptr);
    EXPECT_TRUE(contains(model.log, "[ERROR] model is empty\n")) << model.log;
}

TEST_F(LoaderFormatOBJTest, UndefinedMaterialChangesNothing) {
    Loaded model = load("undefined.obj");
    ASSERT_TRUE(model.ok) << model.log;
    EXPECT_FALSE(model.compound);
    ASSERT_STREQ(model.object->getInstanceClassName(), "ShapeIndexed3D");
    EXPECT_EQ(programName(static_cast<Shape3D*>(model.object.get())->getShaderProgram()), "Wood");
}

TEST_F(LoaderFormatOBJTest, MissingModelFileFails) {
    Loaded model = load("nowhere.obj");
    EXPECT_FALSE(model.ok);
    EXPECT_TRUE(contains(model.log, "[ERROR] file for model not found: " + dataPath() + "nowhere.obj\n"))
        << model.log;
}

TEST_F(LoaderFormatOBJTest, IllFormedValueLinesFailTheLoad) {
    const TemporaryDirectory root("vortall_scene_loader");
    const std::filesystem::path& directory = root.path();
    ASSERT_FALSE(directory.empty());
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {{"v 1", "[ERROR] point ill-formed"},
                          {"vn 1", "[ERROR] normal ill-formed"},
                          {"vt 0.5", "[ERROR] UV ill-formed"}};
    for (const Case& c : cases) {
        std::ofstream(directory / "bad.obj") << "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n" << c.line << "\n";
        Loaded model = load("bad.obj", directory.string() + "/");
        EXPECT_FALSE(model.ok) << c.line;
        EXPECT_EQ(model.object, nullptr) << c.line;
        EXPECT_TRUE(contains(model.log, std::string(c.message) + "\n")) << model.log;
    }
}

TEST_F(LoaderFormatOBJTest, VerboseLoadReportsItsSteps) {
    CoutCapture capture;
    korvum::LoaderFormatOBJ loader;
    loader.path = dataPath();
    loader.verbose = true;
    std::istringstream list("fan.obj");
    ASSERT_TRUE(loader.load(list));
    const std::string log = capture.text();
    EXPECT_TRUE(contains(log, "[Information] Loading OBJ model\n")) << log;
    EXPECT_TRUE(
        contains(log, "sharp Command: shapecenter\n[Information] shapecenter mode appliedshapecenter\n"))
        << log;
    EXPECT_TRUE(contains(log, "[3] x: 2 y: 1 z: 0\n")) << log;
    EXPECT_TRUE(contains(log, "v: 5 vt: -1 vn: -1\n")) << log;
    bool compound = true;
    std::unique_ptr<korvum::IObject3D> object(loader.feedObject(compound));
    EXPECT_NE(object, nullptr);
    EXPECT_FALSE(compound);
    EXPECT_EQ(loader.feedObject(compound), nullptr);
}

namespace {

uint64_t fnv1a(uint64_t hash, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ p[i]) * 0x100000001B3ull;
    }
    return hash;
}

// FNV-1a of every part's GPU vertex records and indices, in the order of the parts.
uint64_t gpuArraysChecksum(korvum::IObject3D* object, bool compound) {
    std::vector<Shape3D*> parts =
        compound ? partsOf(object) : std::vector<Shape3D*>{static_cast<Shape3D*>(object)};
    uint64_t hash = 0xCBF29CE484222325ull;
    for (Shape3D* part : parts) {
        const auto* indexed = static_cast<ShapeIndexed3D*>(part)->getShapeIndexed();
        const GLBaseStructure* structure = part->getStructure();
        hash = fnv1a(hash, structure->getPatterns(), indexed->getPointCount() * sizeof(GPattern));
        hash = fnv1a(hash, structure->getIndices(), static_cast<std::size_t>(structure->getIndexCount()) * 4);
    }
    return hash;
}

} // namespace

TEST_F(LoaderFormatOBJTest, GameModelsGiveTheRecordedGpuArrays) {
    // Recorded from the loader before it was made faster: any change of the merged points, their
    // order, the normals or the triangles shows here.
    std::ifstream source(std::string(VORTALL_GAME_DATA) + "asteroid.obj");
    std::string resting((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    for (const std::string dropped : {"# shapecenter\n", "mtllib asteroid.mtl\n", "usemtl rock\n"}) {
        resting.erase(resting.find(dropped), dropped.size());
    }
    TemporaryDirectory directory("vortall_obj_result");
    directory.write("resting.obj", resting);
    struct Case {
        std::string file;
        std::string directory;
        bool compound;
        uint64_t checksum;
    };
    const Case cases[] = {
        {"asteroid.obj", VORTALL_GAME_DATA, false, 1006227251712001773ull},
        {"asteroid2.obj", VORTALL_GAME_DATA, false, 4585806632408299984ull},
        {"spaceship.obj", VORTALL_GAME_DATA, true, 12312045059151306323ull},
        {"resting.obj", directory.path().string() + "/", false, 16627457410992086017ull},
    };
    for (const Case& c : cases) {
        Loaded model = load(c.file, c.directory);
        ASSERT_TRUE(model.ok) << c.file << model.log;
        ASSERT_EQ(model.compound, c.compound) << c.file;
        EXPECT_EQ(gpuArraysChecksum(model.object.get(), c.compound), c.checksum) << c.file;
    }
}
