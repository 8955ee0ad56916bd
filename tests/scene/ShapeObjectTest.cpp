#include <gtest/gtest.h>

#include <set>

#include "foundation/FactoryManager.h"
#include "geometry/Material.h"
#include "geometry/Shape.h"
#include "geometry/ShapeIndexed.h"
#include "geometry/Triangle.h"
#include "geometry/TriangleTextured.h"
#include "rendering/GLBaseStructure.h"
#include "scene/Shape3D.h"
#include "scene/ShapeIndexed3D.h"
#include "tests/scene/SceneGlTest.h"

using korvum::Shape;
using korvum::Shape3D;
using korvum::ShapeIndexed;
using korvum::ShapeIndexed3D;
using korvum::Triangle;

class ShapeObjectTest : public SceneGlTest {};

TEST_F(ShapeObjectTest, OneTriangleMakesThreeVerticesWithOneUnitNormal) {
    auto* shape = new Shape();
    shape->addTriangle(new Triangle(Vector4D(0, 0, 0, 1), Vector4D(2, 0, 0, 1), Vector4D(0, 0, -2, 1)));
    Shape3D object(shape);
    object.setShaderProgram(program("Wood"));
    ASSERT_TRUE(object.make());
    EXPECT_FALSE(object.isTextured());
    const GLBaseStructure* structure = object.getStructure();
    ASSERT_EQ(structure->getIndexCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(structure->getIndices()[i], static_cast<uint32_t>(i));
        const GPattern& vertex = structure->getPatterns()[i];
        EXPECT_FLOAT_EQ(vertex.nx, 0.0f);
        EXPECT_FLOAT_EQ(vertex.ny, 1.0f);
        EXPECT_FLOAT_EQ(vertex.nz, 0.0f);
    }
    EXPECT_FLOAT_EQ(structure->getPatterns()[1].x, 2.0f);
    EXPECT_EQ(object.limitMax, Vector4D(2.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(ShapeObjectTest, UVsFollowTheFirstTriangleKind) {
    const Vector4D a(0, 0, 0, 1), b(1, 0, 0, 1), c(0, 1, 0, 1), uv(0.25f, 0.75f, 0, 1);
    auto textured = [&] {
        return new korvum::TriangleTextured(a, b, c, nullptr, nullptr, nullptr, nullptr, &uv, &uv, &uv);
    };

    auto* texturedFirst = new Shape();
    texturedFirst->addTriangle(textured());
    texturedFirst->addTriangle(new Triangle(a, b, c));
    Shape3D withUV(texturedFirst);
    withUV.setShaderProgram(program("Wood"));
    ASSERT_TRUE(withUV.make());
    EXPECT_TRUE(withUV.isTextured());
    EXPECT_FLOAT_EQ(withUV.getStructure()->getPatterns()[0].u, 0.25f);
    EXPECT_FLOAT_EQ(withUV.getStructure()->getPatterns()[0].v, 0.75f);
    EXPECT_FLOAT_EQ(withUV.getStructure()->getPatterns()[3].u, 0.0f); // a plain triangle: UV (0, 0)

    auto* plainFirst = new Shape();
    plainFirst->addTriangle(new Triangle(a, b, c));
    plainFirst->addTriangle(textured());
    Shape3D withoutUV(plainFirst);
    withoutUV.setShaderProgram(program("Wood"));
    ASSERT_TRUE(withoutUV.make());
    EXPECT_FALSE(withoutUV.isTextured());
    EXPECT_FLOAT_EQ(withoutUV.getStructure()->getPatterns()[3].u, 0.0f);
}

TEST_F(ShapeObjectTest, SharedCubeMakesEightVerticesAndThirtySixIndices) {
    std::unique_ptr<Shape> cube = Shape::generateCube();
    ShapeIndexed3D object(new ShapeIndexed(*cube, 1.0f));
    object.setShaderProgram(program("Wood"));
    ASSERT_TRUE(object.make());
    const GLBaseStructure* structure = object.getStructure();
    ASSERT_EQ(structure->getIndexCount(), 36);
    std::set<uint32_t> used(structure->getIndices(), structure->getIndices() + 36);
    EXPECT_EQ(used, (std::set<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    Matrix4D view;
    view.setI4();
    EXPECT_FALSE(object.reorganize(view)); // shared vertices keep their order
    EXPECT_EQ(std::set<uint32_t>(structure->getIndices(), structure->getIndices() + 36), used);
    // Smooth normals of a cube corner point outwards along the diagonal.
    for (int i = 0; i < 8; ++i) {
        const GPattern& vertex = structure->getPatterns()[i];
        const Vector4D outward(vertex.x - 0.5f, vertex.y - 0.5f, vertex.z - 0.5f, 0.0f);
        EXPECT_GT(outward.scal3D(Vector4D(vertex.nx, vertex.ny, vertex.nz, 0.0f)), 0.0f) << i;
    }
}

TEST_F(ShapeObjectTest, IndexedObjectsRefusePlainShapesAndCopyTheirOwn) {
    std::unique_ptr<Shape> cube = Shape::generateCube();
    auto* indexed = new ShapeIndexed(*cube, 1.0f);
    ShapeIndexed3D object(indexed);
    auto* plain = new Shape();
    object.setShape(plain);
    EXPECT_EQ(object.getShape(), indexed);
    delete plain;

    ShapeIndexed3D copy(object);
    ASSERT_NE(copy.getShapeIndexed(), nullptr);
    EXPECT_NE(copy.getShapeIndexed(), indexed);
    EXPECT_EQ(copy.getShapeIndexed()->getPointCount(), 8u);
    EXPECT_EQ(copy.getStructure()->getIndexCount(), 0); // a copy must be made again
    EXPECT_TRUE(copy.reduceDetail(0.5f));
    EXPECT_EQ(copy.getShapeIndexed()->getPointCount(), 4u);
    EXPECT_EQ(indexed->getPointCount(), 8u);
}

TEST_F(ShapeObjectTest, PickingGoesThroughTheMatrix) {
    Shape3D object(Shape::generateCube().release());
    Matrix4D* m = object.getMatrixObjectChange();
    m->setPosition(10.0f, 0.0f, 0.0f);
    object.changeMatrixObject();
    Triangle hit;
    ASSERT_TRUE(object.getIntersectingLine(Vector4D(10.3f, 5.0f, 0.6f, 1.0f), Vector4D(0, -1, 0, 0), hit));
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(hit.getPoint(k)->y, 1.0f); // the top face, in world coordinates
        EXPECT_GE(hit.getPoint(k)->x, 10.0f);
    }
    EXPECT_FALSE(object.getIntersectingLine(Vector4D(0.3f, 5.0f, 0.6f, 1.0f), Vector4D(0, -1, 0, 0), hit));

    m->enlarge(0.0f);
    CoutCapture capture;
    EXPECT_FALSE(object.getIntersectingLine(Vector4D(10.3f, 5.0f, 0.6f, 1.0f), Vector4D(0, -1, 0, 0), hit));
    EXPECT_EQ(capture.text(), "[Error] shape3D Matrix not invertible ?\n");
}

TEST_F(ShapeObjectTest, ReorganizeDrawsFarthestTrianglesFirst) {
    auto* shape = new Shape();
    for (float z : {-1.0f, -5.0f, -3.0f}) {
        shape->addTriangle(new Triangle(Vector4D(0, 0, z, 1), Vector4D(1, 0, z, 1), Vector4D(0, 1, z, 1)));
    }
    Shape3D object(shape);
    object.setShaderProgram(program("Wood"));
    ASSERT_TRUE(object.make());
    Matrix4D view;
    view.setI4();
    ASSERT_TRUE(object.reorganize(view));
    const uint32_t* indices = object.getStructure()->getIndices();
    const uint32_t expected[] = {3, 4, 5, 6, 7, 8, 0, 1, 2};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(indices[i], expected[i]) << i;
    }
}

TEST_F(ShapeObjectTest, SavesAndLoadsItsShape) {
    Shape3D saved(Shape::generateCube().release());
    saved.setShaderProgram(program("Wood"));
    saved.name = "crate";
    std::stringstream stream;
    ASSERT_TRUE(saved.save(stream));
    std::string className;
    stream >> className;
    EXPECT_EQ(className, "Shape3D");
    std::unique_ptr<ISerializable> created(korvum::FactoryManager::getInstance()->createObject(className));
    auto* loaded = dynamic_cast<Shape3D*>(created.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->load(stream));
    EXPECT_EQ(loaded->name, "crate");
    EXPECT_EQ(programName(loaded->getShaderProgram()), "Wood");
    ASSERT_NE(loaded->getShape(), nullptr);
    EXPECT_TRUE(*loaded->getShape() == *saved.getShape());
}

TEST_F(ShapeObjectTest, DrawingAHiddenObjectLeavesTheFramebufferAlone) {
    auto* shape = new Shape();
    // A triangle covering the whole view in clip coordinates.
    shape->addTriangle(new Triangle(Vector4D(-3, -3, 0, 1), Vector4D(3, -3, 0, 1), Vector4D(0, 3, 0, 1)));
    Shape3D object(shape);
    ShaderProgramBase* wood = program("Wood");
    object.setShaderProgram(wood);
    ASSERT_TRUE(object.make());
    Matrix4D identity;
    identity.setI4();
    wood->use();
    wood->setMatrixProjection(&identity);
    wood->setMatrixView(&identity);

    GlContext& gl = GlContext::get();
    gl.clear(0.0f, 0.0f, 0.0f);
    object.hide();
    object.draw();
    EXPECT_EQ(gl.pixel(gl.width() / 2, gl.height() / 2), 0x000000FFu);
    object.show();
    object.draw();
    EXPECT_EQ(gl.pixel(gl.width() / 2, gl.height() / 2) >> 24, 0xCCu); // wood red 0.8
}

TEST_F(ShapeObjectTest, DrainingAMaterialMovesItsTrianglesIntoTheObject) {
    korvum::Material stone("Stone");
    korvum::Material other("Other");
    Shape source;
    const Vector4D a(0, 0, 0, 1), b(1, 0, 0, 1), c(0, 1, 0, 1), d(1, 1, 0, 1);
    source.addTriangle(new Triangle(a, b, c, &stone, nullptr, nullptr, nullptr));
    source.addTriangle(new Triangle(b, d, c, &other, nullptr, nullptr, nullptr));
    source.addTriangle(new Triangle(b, d, c, &stone, nullptr, nullptr, nullptr));

    Shape3D flat;
    flat.drainShapeOfMaterial(&source, &stone);
    ASSERT_NE(flat.getShape(), nullptr);
    EXPECT_EQ(flat.getShape()->getTriangleCount(), 2u);
    EXPECT_EQ(source.getTriangleCount(), 1u);
    EXPECT_EQ(flat.limitMax, Vector4D(1.0f, 1.0f, 0.0f, 1.0f));

    // An indexed object gets the drained triangles as an indexed shape of its own.
    ShapeIndexed3D smooth;
    smooth.drainShapeOfMaterial(&source, &other);
    ASSERT_NE(smooth.getShapeIndexed(), nullptr);
    EXPECT_EQ(smooth.getShapeIndexed()->getTriangleCount(), 1u);
    EXPECT_EQ(smooth.getShapeIndexed()->getPointCount(), 3u);
    EXPECT_EQ(source.getTriangleCount(), 0u);
}
