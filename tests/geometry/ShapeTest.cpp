#include "geometry/Shape.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "geometry/Material.h"
#include "geometry/MaterialBase.h"
#include "geometry/Sphere.h"
#include "geometry/TriangleTextured.h"
#include "tests/support/CoutCapture.h"

using korvum::Material;
using korvum::MaterialBase;
using korvum::Shape;
using korvum::Sphere;
using korvum::Triangle;
using korvum::TriangleTextured;

namespace {
const Vector4D a(0, 0, 0, 1);
const Vector4D b(1, 0, 0, 1);
const Vector4D c(1, 1, 0, 1);
const Vector4D d(0, 1, 0, 1);

std::vector<const Triangle*> listOf(const Shape& shape) {
    return {shape.getTriangles().begin(), shape.getTriangles().end()};
}

void expectCorners(const Triangle* t, const Vector4D& p0, const Vector4D& p1, const Vector4D& p2) {
    EXPECT_EQ(p0, *t->getPoint(0));
    EXPECT_EQ(p1, *t->getPoint(1));
    EXPECT_EQ(p2, *t->getPoint(2));
}
} // namespace

TEST(Material, NamesAndResources) {
    EXPECT_EQ("Name anonymous", Material().getName());
    MaterialBase wood("Wood");
    EXPECT_EQ("Wood", wood.getName());
    EXPECT_EQ(nullptr, wood.getTexture());
    EXPECT_EQ(nullptr, wood.getShaderProgram());
    const Object& asObject = wood;
    EXPECT_STREQ("MaterialBase", asObject.getInstanceClassName());
}

TEST(Shape, QuadSplitting) {
    struct Case {
        const char* name;
        Vector4D q[4];
        std::vector<std::vector<Vector4D>> expected;
    };
    const Case cases[] = {
        {"a = b", {a, a, c, d}, {{a, c, d}}},
        {"b = c", {a, b, b, d}, {{a, b, d}}},
        {"c = d", {a, b, c, c}, {{a, b, c}}},
        {"d = a", {a, b, c, a}, {{a, b, c}}},
        {"distinct", {a, b, c, d}, {{a, b, c}, {c, d, a}}},
    };
    for (const Case& k : cases) {
        Shape shape;
        shape.addQuad(k.q[0], k.q[1], k.q[2], k.q[3], 0.0f, false);
        const auto triangles = listOf(shape);
        ASSERT_EQ(k.expected.size(), triangles.size()) << k.name;
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            SCOPED_TRACE(k.name);
            expectCorners(triangles[i], k.expected[i][0], k.expected[i][1], k.expected[i][2]);
        }
    }
}

TEST(Shape, QuadCarriesMaterialAndMatchingNormals) {
    Material m;
    const Vector4D na(1, 0, 0, 0), nb(0, 1, 0, 0), nc(0, 0, 1, 0), nd(1, 1, 0, 0);
    Shape shape;
    shape.addQuad(a, b, c, d, &m, false, &na, &nb, &nc, &nd);
    const auto triangles = listOf(shape);
    ASSERT_EQ(2u, triangles.size());
    EXPECT_EQ(&m, triangles[1]->getMaterial());
    EXPECT_EQ(nc, *triangles[1]->getPointNormal(0));
    EXPECT_EQ(nd, *triangles[1]->getPointNormal(1));
    EXPECT_EQ(na, *triangles[1]->getPointNormal(2));
    Shape degenerate;
    degenerate.addQuad(a, b, c, c, &m, false, &na, &nb, &nc, &nd);
    EXPECT_EQ(nd, *listOf(degenerate)[0]->getPointNormal(2));
}

TEST(Shape, UnitCube) {
    const auto cube = Shape::generateCube();
    ASSERT_EQ(12u, cube->getTriangleCount());
    Vector4D low;
    Vector4D high;
    ASSERT_TRUE(cube->getLimits(low, high));
    EXPECT_EQ(Vector4D(0, 0, 0, 1), low);
    EXPECT_EQ(Vector4D(1, 1, 1, 1), high);
    const Vector4D middle(0.5f, 0.5f, 0.5f, 1);
    for (const Triangle* t : cube->getTriangles()) {
        EXPECT_TRUE(t->isTriangle());
        EXPECT_GT(t->getNormal().scal3D(t->getIsoBaryCenter() - middle), 0.0f) << "faces point outwards";
    }
}

TEST(Shape, EmptyShapeQueriesFailAndLeaveArgumentsAlone) {
    Shape empty;
    Vector4D low(7, 7, 7, 7);
    Vector4D high(7, 7, 7, 7);
    EXPECT_FALSE(empty.getLimits(low, high));
    EXPECT_FALSE(empty.getMinPointY(low));
    EXPECT_EQ(Vector4D(7, 7, 7, 7), low);
    EXPECT_FALSE(empty.isIntersectingBoundariesLine(a, Vector4D(0, 0, 1, 0)));
    Triangle out(a, b, c);
    EXPECT_FALSE(empty.getIntersectingLine(a, Vector4D(0, 0, 1, 0), out));
    EXPECT_EQ(a, *out.getPoint(0));
}

TEST(Shape, NearestCrossedTriangleSkipsBehindAndBackFacing) {
    const auto cube = Shape::generateCube();
    Triangle hit;
    // From below the cube upwards: the z = 0 face faces the line, the z = 1 face faces away.
    ASSERT_TRUE(cube->getIntersectingLine(Vector4D(0.3f, 0.6f, -2, 1), Vector4D(0, 0, 1, 0), hit));
    EXPECT_TRUE(hit.isOwned());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(0.0f, hit.getPoint(i)->z);
    }
    // From inside: the z = 0 face is behind the origin and the z = 1 face leaves.
    EXPECT_FALSE(cube->getIntersectingLine(Vector4D(0.3f, 0.6f, 0.5f, 1), Vector4D(0, 0, 1, 0), hit));
    // Pointing away from the cube: everything is behind.
    EXPECT_FALSE(cube->getIntersectingLine(Vector4D(0.3f, 0.6f, -2, 1), Vector4D(0, 0, -1, 0), hit));
    EXPECT_TRUE(cube->isIntersectingBoundariesLine(Vector4D(0.3f, 0.6f, -2, 1), Vector4D(0, 0, -1, 0)));
    EXPECT_FALSE(cube->isIntersectingBoundariesLine(Vector4D(3, 3, -2, 1), Vector4D(0, 0, 1, 0)));
}

TEST(Shape, LineThroughASharedCornerFindsAFrontFace) {
    // The +z pole of a sphere is the corner of a whole fan of triangles.
    Sphere sphere(Vector4D(0, 0, 0, 1), 2.0f);
    sphere.setDivision(8);
    const auto shape = sphere.createShape();
    Triangle hit;
    ASSERT_TRUE(shape->getIntersectingLine(Vector4D(0, 0, 10, 1), Vector4D(0, 0, -1, 0), hit));
    EXPECT_TRUE(hit.hasPoint(Vector4D(0, 0, 2, 1)));
    EXPECT_LT(Vector4D(0, 0, -1, 0).scal3D(hit.getNormal()), 0.0f); // facing the line
}

TEST(Shape, NearestCrossedTriangleKeepsFirstOfEqualDistances) {
    Shape shape;
    auto* first = new Triangle(a, d, b);
    auto* second = new Triangle(a, d, b);
    second->setTagged(true);
    shape.addTriangle(first);
    shape.addTriangle(second);
    Triangle hit;
    ASSERT_TRUE(shape.getIntersectingLine(Vector4D(0.2f, 0.2f, -1, 1), Vector4D(0, 0, 1, 0), hit));
    EXPECT_FALSE(hit.isTagged());
}

TEST(Shape, RemoveTriangleHandsItBack) {
    Shape shape;
    auto* t = new Triangle(a, b, c);
    shape.addTriangle(t);
    shape.addTriangle(new Triangle(a, c, d));
    Triangle stranger(a, b, c);
    EXPECT_FALSE(shape.removeTriangle(&stranger));
    EXPECT_EQ(2u, shape.getTriangleCount());
    ASSERT_TRUE(shape.removeTriangle(t));
    EXPECT_EQ(1u, shape.getTriangleCount());
    EXPECT_FALSE(shape.containsTriangle(t));
    EXPECT_EQ(a, *t->getPoint(0)); // still alive, ours again
    EXPECT_FALSE(shape.removeTriangle(t));
    delete t;
    EXPECT_TRUE(shape.hasTriangle(Triangle(d, c, a)));
    EXPECT_FALSE(shape.hasTriangle(Triangle(a, b, c)));
}

TEST(Shape, CopyTurnsTexturedTrianglesIntoPlainOnes) {
    Shape shape;
    const Vector4D uv(0.5f, 0.5f, 0, 0);
    TriangleTextured::addShapeQuad(&shape, a, b, c, d, nullptr, false, nullptr, nullptr, nullptr, nullptr,
                                   &uv, &uv, &uv, &uv);
    ASSERT_EQ(2u, shape.getTriangleCount());
    expectCorners(listOf(shape)[1], a, c, d);
    EXPECT_STREQ("TriangleTextured", shape.getTriangles().front()->getInstanceClassName());
    Shape copy(shape);
    ASSERT_EQ(2u, copy.getTriangleCount());
    for (const Triangle* t : copy.getTriangles()) {
        EXPECT_STREQ("Triangle", t->getInstanceClassName());
    }
    EXPECT_TRUE(copy == shape);
}

TEST(Shape, DrainMovesTrianglesOfOneMaterialInOrder) {
    Material wood;
    Material stone;
    Shape source;
    auto* w1 = new Triangle(a, b, c, &wood, nullptr, nullptr, nullptr);
    auto* s1 = new Triangle(a, c, d, &stone, nullptr, nullptr, nullptr);
    auto* w2 = new Triangle(b, c, d, &wood, nullptr, nullptr, nullptr);
    source.addTriangle(w1);
    source.addTriangle(s1);
    source.addTriangle(w2);
    Shape target;
    target.drainShapeOfMaterial(&source, &wood);
    target.drainShapeOfMaterial(nullptr, &wood);
    EXPECT_EQ((std::vector<const Triangle*>{w1, w2}), listOf(target));
    EXPECT_EQ((std::vector<const Triangle*>{s1}), listOf(source));
    EXPECT_TRUE(source.removeTriangle(s1));
    delete s1;
}

TEST(Shape, EqualityPairsTrianglesOneToOne) {
    Shape one;
    one.addTriangle(new Triangle(a, b, c));
    one.addTriangle(new Triangle(a, b, c));
    Shape other;
    other.addTriangle(new Triangle(c, a, b));
    other.addTriangle(new Triangle(a, c, d));
    EXPECT_FALSE(one == other);
    Shape same;
    same.addTriangle(new Triangle(b, c, a));
    same.addTriangle(new Triangle(c, a, b));
    EXPECT_TRUE(one == same);
    EXPECT_TRUE(Shape() == Shape());
}

TEST(Shape, MinPointYUsesTriangleMinimumCorners) {
    Shape shape;
    shape.addTriangle(new Triangle(Vector4D(5, 1, 5, 1), Vector4D(6, 2, 6, 1), Vector4D(7, 3, 4, 1)));
    shape.addTriangle(new Triangle(Vector4D(3, -1, 9, 1), Vector4D(1, 0, 8, 1), Vector4D(2, 4, 7, 1)));
    shape.addTriangle(new Triangle(Vector4D(0, -1, 0, 1), Vector4D(1, 1, 1, 1), Vector4D(2, 2, 2, 1)));
    Vector4D lowest;
    ASSERT_TRUE(shape.getMinPointY(lowest));
    EXPECT_EQ(Vector4D(1, -1, 7, 1), lowest); // the second triangle's minimum corner, first of the ties
}

TEST(Shape, EnlargeScalesAboutTheOrigin) {
    auto cube = Shape::generateCube();
    cube->enlarge(3.0f);
    Vector4D low;
    Vector4D high;
    cube->getLimits(low, high);
    EXPECT_EQ(Vector4D(3, 3, 3, 1), high);
    EXPECT_EQ(Vector4D(0, 0, 0, 1), low);
}

TEST(Shape, SaveLoadRoundTrip) {
    Shape shape;
    const Vector4D n(0, 0, 1, 0);
    auto* tagged = new Triangle(a, b, c, nullptr, &n, &n, &n);
    tagged->setTagged(true);
    shape.addTriangle(tagged);
    shape.addTriangle(new Triangle(Vector4D(-1.25f, 3e6f, 0.001f, 1), c, d));
    std::stringstream stream;
    ASSERT_TRUE(shape.save(stream));
    std::string name;
    stream >> name;
    EXPECT_EQ("Shape", name);
    Shape back;
    ASSERT_TRUE(back.load(stream));
    ASSERT_TRUE(back == shape);
    const auto triangles = listOf(back);
    EXPECT_TRUE(triangles[0]->isTagged());
    EXPECT_FALSE(triangles[1]->isTagged());
    EXPECT_TRUE(triangles[0]->hasNormals());
    EXPECT_FALSE(triangles[1]->hasNormals());
    for (const Triangle* t : triangles) {
        EXPECT_TRUE(t->isOwned());
    }
}

TEST(Shape, LoadWithNoTrianglesAddsNothing) {
    std::istringstream stream("0\n");
    Shape shape;
    EXPECT_TRUE(shape.load(stream));
    EXPECT_TRUE(shape.isEmpty());
}
