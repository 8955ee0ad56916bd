#include "geometry/ShapeIndexed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ShapeIndexedConsistency.h"
#include "geometry/Material.h"
#include "tests/support/CoutCapture.h"

using korvum::Shape;
using korvum::ShapeIndexed;
using korvum::ShapeNode;
using korvum::Triangle;

namespace {
std::unique_ptr<ShapeIndexed> indexedCube() {
    const auto cube = Shape::generateCube();
    return std::make_unique<ShapeIndexed>(*cube, 1.0f);
}
} // namespace

TEST(ShapeIndexed, CubeSharesItsEightCorners) {
    const auto cube = indexedCube();
    EXPECT_EQ(8u, cube->getPointCount());
    EXPECT_EQ(12u, cube->getTriangleCount());
    EXPECT_EQ("", findInconsistency(*cube));
    std::size_t entries = 0;
    cube->forEachNode([&entries](const ShapeNode* node) {
        EXPECT_GE(node->getTriangles().size(), 3u);
        EXPECT_LE(node->getTriangles().size(), 6u);
        entries += node->getTriangles().size();
    });
    EXPECT_EQ(36u, entries);
    const ShapeNode* corner = cube->getPointDataByValue(Vector4D(1, 1, 1, 1));
    ASSERT_NE(nullptr, corner);
    EXPECT_EQ(Vector4D(1, 1, 1, 1), *corner->getCenter());
    EXPECT_EQ(nullptr, cube->getPointDataByValue(Vector4D(0.5f, 1, 1, 1)));
    EXPECT_TRUE(
        cube->hasTriangle(Triangle(Vector4D(0, 0, 0, 1), Vector4D(0, 1, 0, 1), Vector4D(1, 1, 0, 1))));
    EXPECT_FALSE(
        cube->hasTriangle(Triangle(Vector4D(0, 0, 0, 1), Vector4D(1, 1, 1, 1), Vector4D(1, 1, 0, 1))));
}

TEST(ShapeIndexed, SameTrianglesTwiceKeepThePoints) {
    ShapeIndexed shape;
    const Vector4D a(0, 0, 0, 1), b(1, 0, 0, 1), c(0, 1, 0, 1);
    shape.addTriangle(new Triangle(a, b, c));
    shape.addTriangle(new Triangle(c, a, b));
    EXPECT_EQ(3u, shape.getPointCount());
    shape.forEachNode([](const ShapeNode* node) { EXPECT_EQ(2u, node->getTriangles().size()); });
    EXPECT_EQ("", findInconsistency(shape));
    shape.addTriangle(nullptr);
    EXPECT_EQ(2u, shape.getTriangleCount());
}

TEST(ShapeIndexed, EqualCornersOfOneTriangleMergeIntoOneNode) {
    ShapeIndexed shape;
    auto* t = new Triangle(Vector4D(1, 1, 1, 1), Vector4D(1, 1, 1, 1), Vector4D(2, 1, 1, 1));
    shape.addTriangle(t);
    EXPECT_EQ(2u, shape.getPointCount());
    EXPECT_EQ(t->getPoint(0), t->getPoint(1));
    EXPECT_EQ(2u, shape.getNodeOfPoint(t->getPoint(0))->getTriangles().size());
    EXPECT_EQ("", findInconsistency(shape));
}

TEST(ShapeIndexed, MergingFollowsTheToleranceAndTheDescent) {
    ShapeIndexed shape;
    // A second point within tolerance of the first merges with it.
    shape.addTriangle(
        new Triangle(Vector4D(10, 10, 10, 1), Vector4D(10.0005f, 20, 20, 1), Vector4D(30, 5, 1, 1)));
    EXPECT_EQ(3u, shape.getPointCount());
    shape.addTriangle(
        new Triangle(Vector4D(10.0001f, 10, 10, 1), Vector4D(30, 5, 1, 1), Vector4D(10.0005f, 20, 20, 1)));
    EXPECT_EQ(3u, shape.getPointCount());
    // Near (10.0005, 20, 20) but on the other side of the root's x plane: its descent misses it.
    shape.addTriangle(
        new Triangle(Vector4D(9.9999f, 20, 20, 1), Vector4D(30, 5, 1, 1), Vector4D(10, 10, 10, 1)));
    EXPECT_EQ(4u, shape.getPointCount());
    EXPECT_EQ("", findInconsistency(shape));
}

TEST(ShapeIndexed, IndexesAreComputedOnceUntilTheShapeChanges) {
    const auto cube = indexedCube();
    EXPECT_FALSE(cube->areIndexesComputed());
    cube->computeIndexes();
    EXPECT_TRUE(cube->areIndexesComputed());
    std::set<int> numbers;
    int expected = 0;
    cube->forEachNode([&](const ShapeNode* node) {
        EXPECT_EQ(expected++, node->getIndex());
        numbers.insert(node->getIndex());
    });
    EXPECT_EQ(8u, numbers.size());
    cube->computeIndexes();
    EXPECT_TRUE(cube->areIndexesComputed());
    cube->addTriangle(new Triangle(Vector4D(5, 5, 5, 1), Vector4D(6, 5, 5, 1), Vector4D(5, 6, 5, 1)));
    EXPECT_FALSE(cube->areIndexesComputed());
    cube->computeIndexes();
    EXPECT_EQ(10, cube->getNodeOfPoint(cube->getTriangles().back()->getPoint(2))->getIndex());
}

TEST(ShapeIndexed, CornerNormalIsTheMeanOfItsFaces) {
    const auto cube = indexedCube();
    cube->computeIndexes();
    const ShapeNode* corner = cube->getPointDataByValue(Vector4D(0, 0, 0, 1));
    ASSERT_NE(nullptr, corner);
    const Vector4D normal = corner->getNormal();
    EXPECT_FLOAT_EQ(0.0f, normal.w);
    EXPECT_NEAR(1.0f, normal.norm3D(), 1e-5f);
    EXPECT_LT(normal.x, 0.0f);
    EXPECT_LT(normal.y, 0.0f);
    EXPECT_LT(normal.z, 0.0f);
}

TEST(ShapeIndexed, NormalFromTheModelFileWins) {
    ShapeIndexed shape;
    const Vector4D a(0, 0, 0, 1), b(1, 0, 0, 1), c(0, 1, 0, 1);
    const Vector4D fromFile(0, 1, 0, 0);
    const Vector4D other(1, 0, 0, 0);
    shape.addTriangle(new Triangle(a, b, c, nullptr, &fromFile, &fromFile, &fromFile));
    shape.addTriangle(new Triangle(a, c, Vector4D(-1, 0, 0, 1), nullptr, &other, &other, &other));
    shape.computeIndexes();
    EXPECT_EQ(fromFile, shape.getPointDataByValue(a)->getNormal());
}

namespace {
// A grid of n x n points with uneven heights, as triangles given by their values.
void addBumpyGrid(ShapeIndexed& shape, int n) {
    auto at = [](int i, int j) {
        return Vector4D(0.37f * static_cast<float>(i), 0.3f * std::sin(1.7f * static_cast<float>(i * j)),
                        0.41f * static_cast<float>(j), 1.0f);
    };
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            shape.addTriangle(new Triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1)));
            shape.addTriangle(new Triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1)));
        }
    }
}

bool sameBits(const Vector4D& a, const Vector4D& b) {
    return std::memcmp(&a.x, &b.x, 4 * sizeof(float)) == 0;
}
} // namespace

TEST(ShapeIndexed, IndexesAndNormalsAreThoseOfTheNodeLists) {
    // However computeIndexes gets there, every node's normal is what its own list gives
    // (computeNormal, bit for bit) and each corner index is the index of its point's node.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ShapeIndexed>()> make;
    };
    const Case cases[] = {
        {"cube", [] { return indexedCube(); }},
        {"bumpy grid",
         [] {
             auto shape = std::make_unique<ShapeIndexed>();
             addBumpyGrid(*shape, 12);
             return shape;
         }},
        {"corners merged within a triangle and by tolerance",
         [] {
             auto shape = std::make_unique<ShapeIndexed>();
             addBumpyGrid(*shape, 4);
             shape->addTriangle(
                 new Triangle(Vector4D(0.37f, 0, 0, 1), Vector4D(0.37f, 0, 0, 1), Vector4D(5, 1, 2, 1)));
             shape->addTriangle(
                 new Triangle(Vector4D(0.370001f, 0, 0, 1), Vector4D(5, 1, 2, 1), Vector4D(3, -2, 1, 1)));
             return shape;
         }},
        {"moved after the additions",
         [] {
             auto shape = std::make_unique<ShapeIndexed>();
             addBumpyGrid(*shape, 6);
             Matrix4D m;
             m.setI4();
             m.setPosition(0.5f, -3, 7);
             shape->transform(m);
             return shape;
         }},
        {"a triangle removed, then more added",
         [] {
             auto shape = std::make_unique<ShapeIndexed>();
             addBumpyGrid(*shape, 6);
             Triangle* removed = *std::next(shape->getTriangles().begin(), 7);
             shape->removeTriangle(removed);
             delete removed;
             shape->addTriangle(
                 new Triangle(Vector4D(0, 0, 0, 1), Vector4D(9, 9, 9, 1), Vector4D(0, 9, 0, 1)));
             return shape;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shape = c.make();
        shape->computeIndexes();
        std::vector<uint32_t> written(3 * shape->getTriangleCount());
        shape->writeCornerIndexes(written.data());
        std::vector<uint32_t> expected;
        for (const Triangle* t : shape->getTriangles()) {
            for (int k = 0; k < 3; ++k) {
                expected.push_back(static_cast<uint32_t>(shape->getNodeOfPoint(t->getPoint(k))->getIndex()));
            }
        }
        EXPECT_EQ(expected, written);
        int next = 0;
        shape->forEachNode([&next](const ShapeNode* node) {
            EXPECT_EQ(next++, node->getIndex());
            ShapeNode& own = const_cast<ShapeNode&>(*node);
            const Vector4D given = own.getNormal();
            own.computeNormal();
            EXPECT_TRUE(sameBits(own.getNormal(), given)) << own.getNormal() << " instead of " << given;
        });
    }
}

TEST(ShapeIndexed, CornerIndexesFollowTrianglesDrainedOutAndIn) {
    // Drained out through Shape, then as many drained back in: the list no longer holds the
    // triangles whose corners were recorded while the shape grew.
    korvum::Material stone;
    korvum::Material wood;
    ShapeIndexed shape;
    shape.addTriangle(new Triangle(Vector4D(0, 0, 0, 1), Vector4D(1, 0, 0, 1), Vector4D(0, 1, 0, 1), &stone,
                                   nullptr, nullptr, nullptr));
    shape.addTriangle(new Triangle(Vector4D(1, 0, 0, 1), Vector4D(1, 1, 0, 1), Vector4D(0, 1, 0, 1), &wood,
                                   nullptr, nullptr, nullptr));
    Shape other;
    other.addTriangle(new Triangle(Vector4D(5, 5, 5, 1), Vector4D(6, 5, 5, 1), Vector4D(5, 6, 5, 1), &wood,
                                   nullptr, nullptr, nullptr));
    other.drainShapeOfMaterial(&shape, &stone);
    shape.drainShapeOfMaterial(&other, &wood);
    ASSERT_EQ(2u, shape.getTriangleCount());
    shape.computeIndexes();
    std::vector<uint32_t> written(6);
    shape.writeCornerIndexes(written.data());
    std::vector<uint32_t> expected;
    for (const Triangle* t : shape.getTriangles()) {
        for (int k = 0; k < 3; ++k) {
            const ShapeNode* node = shape.getNodeOfPoint(t->getPoint(k));
            expected.push_back(node == nullptr ? 0u : static_cast<uint32_t>(node->getIndex()));
        }
    }
    EXPECT_EQ(expected, written);
}

TEST(ShapeIndexed, LimitsAndLowestPointComeFromTheSharedPoints) {
    ShapeIndexed shape;
    shape.addTriangle(new Triangle(Vector4D(0, 2, 0, 1), Vector4D(5, -1, 3, 1), Vector4D(1, 7, -2, 1)));
    shape.addTriangle(new Triangle(Vector4D(-4, -1, 9, 1), Vector4D(5, -1, 3, 1), Vector4D(1, 7, -2, 1)));
    Vector4D low;
    Vector4D high;
    ASSERT_TRUE(shape.getLimits(low, high));
    EXPECT_EQ(Vector4D(-4, -1, -2, 1), low);
    EXPECT_EQ(Vector4D(5, 7, 9, 1), high);
    Vector4D lowest;
    ASSERT_TRUE(shape.getMinPointY(lowest));
    EXPECT_EQ(Vector4D(5, -1, 3, 1), lowest); // first of the two lowest points
    EXPECT_FALSE(ShapeIndexed().getLimits(low, high));
    EXPECT_FALSE(ShapeIndexed().getMinPointY(lowest));
}

TEST(ShapeIndexed, TransformMovesEachSharedPointOnceAndLookupsFollow) {
    const auto cube = indexedCube();
    Matrix4D m;
    m.setI4();
    m.setPosition(10, 0, 0);
    cube->transform(m);
    Vector4D low;
    Vector4D high;
    cube->getLimits(low, high);
    EXPECT_EQ(Vector4D(10, 0, 0, 1), low);
    EXPECT_EQ(Vector4D(11, 1, 1, 1), high);
    EXPECT_EQ(nullptr, cube->getPointDataByValue(Vector4D(0, 0, 0, 1)));
    EXPECT_NE(nullptr, cube->getPointDataByValue(Vector4D(10, 0, 0, 1)));
    cube->enlarge(2.0f);
    cube->getLimits(low, high);
    EXPECT_EQ(Vector4D(22, 2, 2, 1), high);
    EXPECT_EQ("", findInconsistency(*cube));
}

TEST(ShapeIndexed, RemovingATriangleDropsPointsLeftAlone) {
    ShapeIndexed shape;
    auto* first = new Triangle(Vector4D(0, 0, 0, 1), Vector4D(1, 0, 0, 1), Vector4D(0, 1, 0, 1));
    auto* second = new Triangle(Vector4D(1, 0, 0, 1), Vector4D(1, 1, 0, 1), Vector4D(0, 1, 0, 1));
    shape.addTriangle(first);
    shape.addTriangle(second);
    ASSERT_EQ(4u, shape.getPointCount());
    Vector4D* lone = first->getPoint(0);
    ASSERT_TRUE(shape.removeTriangle(first));
    delete first;
    EXPECT_EQ(3u, shape.getPointCount());
    EXPECT_TRUE(shape.isRemoved(lone));
    EXPECT_EQ(nullptr, shape.getPointDataByValue(Vector4D(0, 0, 0, 1)));
    EXPECT_EQ("", findInconsistency(shape));
    Triangle stranger(Vector4D(0, 0, 0, 1), Vector4D(1, 0, 0, 1), Vector4D(0, 1, 0, 1));
    EXPECT_FALSE(shape.removeTriangle(&stranger));
    EXPECT_EQ(3u, shape.getPointCount());
}

TEST(ShapeIndexed, SaveAndLoadMergeThePointsAgain) {
    const auto cube = indexedCube();
    std::stringstream stream;
    ASSERT_TRUE(cube->save(stream));
    std::string name;
    stream >> name;
    EXPECT_EQ("ShapeIndexed", name);
    ShapeIndexed back;
    ASSERT_TRUE(back.load(stream));
    EXPECT_TRUE(back == *cube);
    EXPECT_EQ(8u, back.getPointCount());
    for (const Triangle* t : back.getTriangles()) {
        EXPECT_FALSE(t->isOwned());
    }
    EXPECT_EQ("", findInconsistency(back));

    // The same stream read into a plain shape gives triangles that own what they read.
    std::stringstream again;
    cube->save(again);
    again >> name;
    Shape plain;
    ASSERT_TRUE(plain.load(again));
    EXPECT_TRUE(plain == *cube);
}

TEST(ShapeIndexed, ClearEmptiesEverything) {
    const auto cube = indexedCube();
    cube->clear();
    EXPECT_EQ(0u, cube->getPointCount());
    EXPECT_TRUE(cube->isEmpty());
    EXPECT_EQ(nullptr, cube->getPointDataByValue(Vector4D(0, 0, 0, 1)));
    cube->addTriangle(new Triangle(Vector4D(0, 0, 0, 1), Vector4D(1, 0, 0, 1), Vector4D(0, 1, 0, 1)));
    EXPECT_EQ(3u, cube->getPointCount());
    EXPECT_EQ("", findInconsistency(*cube));
}

TEST(ShapeIndexed, AddingALinkedTriangleCopiesItsValues) {
    const auto cube = indexedCube();
    Triangle* moved = cube->getTriangles().front();
    ASSERT_TRUE(cube->removeTriangle(moved)); // its corners keep other triangles
    ASSERT_FALSE(moved->isOwned());
    const Vector4D* cubePoint = moved->getPoint(0);
    ShapeIndexed other;
    other.addTriangle(moved);
    EXPECT_EQ(3u, other.getPointCount());
    EXPECT_NE(cubePoint, moved->getPoint(0));
    EXPECT_EQ(*cubePoint, *moved->getPoint(0));
    EXPECT_EQ(8u, cube->getPointCount());
    EXPECT_EQ("", findInconsistency(*cube));
    EXPECT_EQ("", findInconsistency(other));
}

namespace {
// Points, node lists (as positions in the triangle list), normals and flags of an indexed shape.
std::string describe(const ShapeIndexed& shape) {
    std::ostringstream out;
    std::vector<const Triangle*> order(shape.getTriangles().begin(), shape.getTriangles().end());
    auto positionOf = [&order](const Triangle* t) {
        return std::find(order.begin(), order.end(), t) - order.begin();
    };
    std::vector<const Vector4D*> points;
    shape.forEachNode([&](const ShapeNode* node) {
        points.push_back(node->getCenter());
        out << *node->getCenter() << " around";
        for (const Triangle* t : node->getTriangles()) {
            out << ' ' << positionOf(t);
        }
        out << '\n';
    });
    for (const Triangle* t : order) {
        for (int i = 0; i < 3; ++i) {
            out << std::find(points.begin(), points.end(), t->getPoint(i)) - points.begin() << ' ';
            if (const Vector4D* normal = t->getPointNormal(i)) {
                out << *normal << ' ';
            }
        }
        out << t->isOwned() << t->isTagged() << ' ' << t->getMaterial() << '\n';
    }
    return out.str();
}
} // namespace

TEST(ShapeIndexed, AddingAtCornerValuesAndTheIndexedCopyMergeAsAddingCopiesDoes) {
    // Tolerant merges, a merge missed by the descent, two equal corners of one triangle, normals.
    const Vector4D corners[][3] = {
        {Vector4D(10, 10, 10, 1), Vector4D(10.0005f, 20, 20, 1), Vector4D(30, 5, 1, 1)},
        {Vector4D(10.0001f, 10, 10, 1), Vector4D(30, 5, 1, 1), Vector4D(10.0005f, 20, 20, 1)},
        {Vector4D(9.9999f, 20, 20, 1), Vector4D(30, 5, 1, 1), Vector4D(10, 10, 10, 1)},
        {Vector4D(1, 1, 1, 1), Vector4D(1, 1, 1, 1), Vector4D(2, 1, 1, 1)},
        {Vector4D(2, 1, 1, 1), Vector4D(0, 0, 0, 1), Vector4D(-0.0f, 0, 0, 1)},
    };
    const Vector4D normal(0, 0, 1, 0);
    ShapeIndexed copied;
    ShapeIndexed atValues;
    Shape soup;
    for (const auto& c : corners) {
        const bool withNormals = &c == &corners[1];
        const Vector4D* n = withNormals ? &normal : nullptr;
        copied.addTriangle(new Triangle(c[0], c[1], c[2], nullptr, n, nullptr, n));
        atValues.addTriangleAt(new Triangle(Triangle::WithoutPoints{}, nullptr, n, nullptr, n), c[0], c[1],
                               c[2]);
        soup.addTriangle(new Triangle(c[0], c[1], c[2], nullptr, n, nullptr, n));
    }
    ShapeIndexed indexedCopy(soup, 1.0f);
    EXPECT_EQ(7u, copied.getPointCount());
    EXPECT_EQ(7u, atValues.getPointCount());
    EXPECT_EQ(describe(copied), describe(atValues));
    EXPECT_EQ(describe(copied), describe(indexedCopy));
    EXPECT_EQ("", findInconsistency(atValues));
    EXPECT_EQ("", findInconsistency(indexedCopy));
    // Normals and corner indexes: those of the node lists, or of the recorded corners.
    auto normalsAndCorners = [](ShapeIndexed& shape) {
        shape.computeIndexes();
        std::ostringstream out;
        shape.forEachNode([&out](const ShapeNode* node) { out << node->getNormal() << ' '; });
        std::vector<uint32_t> corners(3 * shape.getTriangleCount());
        shape.writeCornerIndexes(corners.data());
        for (uint32_t index : corners) {
            out << index << ' ';
        }
        return out.str();
    };
    const std::string expected = normalsAndCorners(copied);
    EXPECT_EQ(expected, normalsAndCorners(atValues));
    EXPECT_EQ(expected, normalsAndCorners(indexedCopy));
}

TEST(ShapeIndexed, IndexedCopyKeepsNormalsMaterialAndTag) {
    Shape source;
    const korvum::Material stone("Stone");
    const korvum::Material* material = &stone;
    const Vector4D normal(1, 0, 0, 0);
    auto* first = new Triangle(Vector4D(0, 0, 0, 1), Vector4D(1, 0, 0, 1), Vector4D(0, 1, 0, 1), material,
                               &normal, nullptr, &normal);
    first->setTagged(true);
    source.addTriangle(first);
    source.addTriangle(new Triangle(Vector4D(1, 0, 0, 1), Vector4D(1, 1, 0, 1), Vector4D(0, 1, 0, 1)));
    const ShapeIndexed copy(source, 1.0f);
    EXPECT_EQ(4u, copy.getPointCount());
    const Triangle* copiedFirst = copy.getTriangles().front();
    EXPECT_TRUE(copiedFirst->isTagged());
    EXPECT_FALSE(copiedFirst->isOwned());
    EXPECT_EQ(material, copiedFirst->getMaterial());
    ASSERT_NE(nullptr, copiedFirst->getPointNormal(0));
    EXPECT_EQ(normal, *copiedFirst->getPointNormal(2));
    EXPECT_EQ(nullptr, copiedFirst->getPointNormal(1));
    EXPECT_FALSE(copy.getTriangles().back()->isTagged());
    EXPECT_EQ(nullptr, copy.getTriangles().back()->getPointNormal(0));
    EXPECT_EQ("", findInconsistency(copy));
}

TEST(ShapeNode, RefusesUnrelatedAndNullTriangles) {
    Vector4D center(0, 0, 0, 1);
    ShapeNode node(&center);
    CoutCapture out;
    EXPECT_FALSE(node.addTriangle(nullptr));
    Triangle far(Vector4D(5, 0, 0, 1), Vector4D(6, 0, 0, 1), Vector4D(5, 1, 0, 1));
    EXPECT_FALSE(node.addTriangle(&far));
    EXPECT_EQ("[Warning] Null triangle added to shapenode !\n"
              "[Warning] attempt to add not related triangle to shapenode !\n",
              out.text());
    EXPECT_TRUE(node.isEmpty());
    Triangle near(Vector4D(0, 0, 0, 1), Vector4D(1, 0, 0, 1), Vector4D(0, 1, 0, 1));
    EXPECT_TRUE(node.addTriangle(&near));
    EXPECT_EQ(&near, node.hasLastTriangle());
    EXPECT_TRUE(node.addTriangle(&near));
    EXPECT_EQ(nullptr, node.hasLastTriangle());
    EXPECT_TRUE(node.hasTriangle(near));
    EXPECT_TRUE(node.removeTriangle(&near));
    EXPECT_TRUE(node.isEmpty());
    node.computeNormal();
    EXPECT_EQ(Vector4D(0, 0, 0, 0), node.getNormal());
}
