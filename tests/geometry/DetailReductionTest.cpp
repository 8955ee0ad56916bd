#include "geometry/ShapeIndexed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

#include "ShapeIndexedConsistency.h"
#include "foundation/Random.h"
#include "geometry/Sphere.h"
#include "tests/support/CoutCapture.h"

using korvum::Random;
using korvum::Shape;
using korvum::ShapeIndexed;
using korvum::ShapeNode;
using korvum::Sphere;
using korvum::Triangle;

namespace {
std::unique_ptr<ShapeIndexed> indexedCube() {
    return std::make_unique<ShapeIndexed>(*Shape::generateCube(), 1.0f);
}

// A strip of 2 x n points in the plane z = 0, one unit apart.
std::unique_ptr<ShapeIndexed> strip(int n) {
    auto shape = std::make_unique<ShapeIndexed>();
    for (int i = 0; i + 1 < n; ++i) {
        const float x = static_cast<float>(i);
        shape->addQuad(Vector4D(x, 0, 0, 1), Vector4D(x + 1, 0, 0, 1), Vector4D(x + 1, 1, 0, 1),
                       Vector4D(x, 1, 0, 1), 0.0f, false);
    }
    return shape;
}

// A sphere with a bumpy surface, as the asteroids are.
std::unique_ptr<ShapeIndexed> bumpySphere(int division) {
    Sphere sphere(Vector4D(0, 0, 0, 1), 50.0f);
    sphere.setDivision(division);
    const auto soup = sphere.createShape();
    for (Triangle* t : soup->getTriangles()) {
        for (int i = 0; i < 3; ++i) {
            Vector4D& p = *t->getPoint(i);
            const float bump = 1.0f + 0.3f * Random::noise(p, 20, 7);
            p.setCoord(p.x * bump, p.y * bump, p.z * bump, 1.0f);
        }
    }
    return std::make_unique<ShapeIndexed>(*soup, 1.0f);
}
} // namespace

TEST(DetailReduction, HalvingTheCubeKeepsFourLinkedPoints) {
    const auto cube = indexedCube();
    CoutCapture out;
    ASSERT_TRUE(cube->reduceDetail(0.5f));
    EXPECT_EQ(4u, cube->getPointCount());
    EXPECT_EQ("", findInconsistency(*cube));
    EXPECT_EQ(0, countDegenerateTriangles(*cube));
    EXPECT_FALSE(cube->isEmpty());
    EXPECT_FALSE(cube->areIndexesComputed());
}

TEST(DetailReduction, FactorsOutsideTheOpenIntervalChangeNothing) {
    for (float factor : {0.0f, 1.0f, 1.5f, -1.0f}) {
        const auto cube = indexedCube();
        CoutCapture out;
        EXPECT_FALSE(cube->reduceDetail(factor)) << factor;
        EXPECT_EQ(8u, cube->getPointCount());
        EXPECT_EQ(12u, cube->getTriangleCount());
        EXPECT_EQ("", out.text());
    }
    const auto ten = strip(5);
    ASSERT_EQ(10u, ten->getPointCount());
    EXPECT_FALSE(ten->reduceDetail(0.05f)); // target 0
    EXPECT_EQ(10u, ten->getPointCount());
    EXPECT_EQ(8u, ten->getTriangleCount());
}

TEST(DetailReduction, CollapseMovesTheSurvivorToTheMiddle) {
    for (bool toMiddle : {true, false}) {
        ShapeIndexed shape;
        shape.setCollapseToMiddle(toMiddle);
        // The shortest edge from (0, 0, 0) leads to (0.5, 0, 0).
        shape.addTriangle(new Triangle(Vector4D(0, 0, 0, 1), Vector4D(0.5f, 0, 0, 1), Vector4D(0, 2, 0, 1)));
        shape.addTriangle(new Triangle(Vector4D(0.5f, 0, 0, 1), Vector4D(0, 0, 0, 1), Vector4D(0, -2, 0, 1)));
        shape.addTriangle(new Triangle(Vector4D(0.5f, 0, 0, 1), Vector4D(3, 0, 0, 1), Vector4D(0, 2, 0, 1)));
        shape.addTriangle(new Triangle(Vector4D(3, 0, 0, 1), Vector4D(0.5f, 0, 0, 1), Vector4D(0, -2, 0, 1)));
        ShapeNode* removed = shape.getPointDataByValue(Vector4D(0, 0, 0, 1));
        ShapeNode* survivor = shape.getPointDataByValue(Vector4D(0.5f, 0, 0, 1));
        Vector4D* survivorPoint = survivor->getCenter();
        ASSERT_TRUE(shape.removePointRaw(removed->getCenter()));
        EXPECT_EQ(4u, shape.getPointCount());
        EXPECT_EQ(2u, shape.getTriangleCount()); // the two triangles along the edge are gone
        EXPECT_EQ(toMiddle ? Vector4D(0.25f, 0, 0, 1) : Vector4D(0.5f, 0, 0, 1), *survivorPoint);
        EXPECT_EQ(survivor, shape.getPointDataByValue(*survivorPoint));
        EXPECT_EQ(nullptr, shape.getPointDataByValue(Vector4D(0, 0, 0, 1)));
        EXPECT_EQ("", findInconsistency(shape));
        EXPECT_EQ(0, countDegenerateTriangles(shape));
    }
}

TEST(DetailReduction, CollapseLeavesNoTriangleOnAnother) {
    // A tetrahedron: p's nearest corner is q, and the apex a has only three edges. Collapsing
    // p onto q turns (a, b, p) into (a, b, q), which lies on (a, q, b): that copy goes.
    const Vector4D a(0, 0, 2, 1), p(0, 0, 0, 1), q(0.2f, 0, 0, 1), b(0, 2, 0, 1);
    for (bool toMiddle : {true, false}) {
        ShapeIndexed shape;
        shape.setCollapseToMiddle(toMiddle);
        shape.addTriangle(new Triangle(a, p, q));
        shape.addTriangle(new Triangle(a, q, b));
        shape.addTriangle(new Triangle(a, b, p));
        shape.addTriangle(new Triangle(p, b, q));
        Triangle* across = *std::next(shape.getTriangles().begin());
        ASSERT_TRUE(shape.removePointRaw(shape.getPointDataByValue(p)->getCenter()));
        EXPECT_EQ(3u, shape.getPointCount());
        ASSERT_EQ(1u, shape.getTriangleCount());
        EXPECT_EQ(across, shape.getTriangles().front()); // the triangle that was there stays, as wound
        EXPECT_EQ(a, *across->getPoint(0));
        EXPECT_EQ(b, *across->getPoint(2));
        EXPECT_EQ("", findInconsistency(shape));
    }
}

TEST(DetailReduction, ChooserPicksAnEndOfTheShortestEdge) {
    // Six points; the edge from (2, 0) to (2.1, 0) is by far the shortest.
    ShapeIndexed shape;
    shape.addQuad(Vector4D(0, 0, 0, 1), Vector4D(2, 0, 0, 1), Vector4D(2, 2, 0, 1), Vector4D(0, 2, 0, 1),
                  0.0f, false);
    shape.addQuad(Vector4D(2.1f, 0, 0, 1), Vector4D(4, 0, 0, 1), Vector4D(4, 2, 0, 1), Vector4D(2, 2, 0, 1),
                  0.0f, false);
    shape.addTriangle(new Triangle(Vector4D(2, 0, 0, 1), Vector4D(2.1f, 0, 0, 1), Vector4D(2, 2, 0, 1)));
    ASSERT_EQ(7u, shape.getPointCount());
    const Vector4D* chosen = shape.chooseMinDeviationPoint();
    ASSERT_NE(nullptr, chosen);
    EXPECT_TRUE(*chosen == Vector4D(2, 0, 0, 1) || *chosen == Vector4D(2.1f, 0, 0, 1)) << *chosen;
    EXPECT_EQ(nullptr, ShapeIndexed().chooseMinDeviationPoint());
}

TEST(DetailReduction, LoneTriangleCollapseTakesItsOtherCornersAlong) {
    ShapeIndexed shape;
    shape.addTriangle(new Triangle(Vector4D(0, 0, 0, 1), Vector4D(1, 0, 0, 1), Vector4D(0, 3, 0, 1)));
    Vector4D* corner = shape.getPointDataByValue(Vector4D(0, 0, 0, 1))->getCenter();
    ASSERT_TRUE(shape.removePointRaw(corner));
    EXPECT_EQ(0u, shape.getPointCount());
    EXPECT_TRUE(shape.isEmpty());
    EXPECT_TRUE(shape.isRemoved(corner));
    EXPECT_EQ("", findInconsistency(shape));
}

TEST(DetailReduction, IteratorMovesCyclically) {
    const auto cube = indexedCube();
    const int count = static_cast<int>(cube->getPointCount());
    std::size_t byTwo = 0;
    std::size_t byCountPlusTwo = 0;
    cube->moveIteratorAtDistance(byTwo, 2);
    cube->moveIteratorAtDistance(byCountPlusTwo, count + 2);
    EXPECT_EQ(2u, byTwo);
    EXPECT_EQ(byTwo, byCountPlusTwo);
    std::size_t wrapping = 6;
    cube->moveIteratorAtDistance(wrapping, 3);
    EXPECT_EQ(1u, wrapping);
    std::size_t pastEnd = 8;
    cube->moveIteratorAtDistance(pastEnd, 1);
    EXPECT_EQ(1u, pastEnd);
    CoutCapture out;
    std::size_t stays = 5;
    cube->moveIteratorAtDistance(stays, -1);
    EXPECT_EQ(5u, stays);
    EXPECT_EQ("[Error] step<0 in iterator move for Shape Indexed\n", out.text());
}

TEST(DetailReduction, FailedCollapsesReport) {
    ShapeIndexed shape;
    shape.addTriangle(new Triangle(Vector4D(0, 0, 0, 1), Vector4D(1, 0, 0, 1), Vector4D(0, 1, 0, 1)));
    CoutCapture out;
    Vector4D stranger(0, 0, 0, 1);
    EXPECT_FALSE(shape.removePointRaw(&stranger));
    EXPECT_EQ("[Warning] attempt to remove not referenced point for ShapeIndexed !\n", out.text());
    out.clear();
    ShapeNode loose;
    EXPECT_FALSE(shape.removeNode(&loose));
    EXPECT_EQ("[Error] node point being removed not consistent for ShapeIndexed !\n", out.text());
    EXPECT_EQ(3u, shape.getPointCount());
}

TEST(DetailReduction, UncollapsiblePointEndsTheLoop) {
    // A triangle whose three corners merged into one point: its node offers no other corner,
    // reports -1 and is chosen again and again.
    ShapeIndexed shape;
    shape.addTriangle(new Triangle(Vector4D(9, 9, 9, 1), Vector4D(9, 9, 9, 1), Vector4D(9, 9, 9, 1)));
    shape.addQuad(Vector4D(0, 0, 0, 1), Vector4D(1, 0, 0, 1), Vector4D(1, 1, 0, 1), Vector4D(0, 1, 0, 1),
                  0.0f, false);
    CoutCapture out;
    EXPECT_FALSE(shape.reduceDetail(0.5f));
    EXPECT_NE(std::string::npos, out.text().find("[Error] no nearest border point !\n"
                                                 "[Warning] minimal deviation point could not be removed in "
                                                 "ShapeIndexed !\n"));
    EXPECT_NE(nullptr, shape.getPointDataByValue(Vector4D(9, 9, 9, 1)));
}

TEST(DetailReduction, BumpySphereStaysConsistentThroughRepeatedHalving) {
    Random::restart();
    const auto shape = bumpySphere(24);
    const std::size_t initial = shape->getPointCount();
    ASSERT_GT(initial, 200u);
    std::size_t expected = initial;
    for (int level = 0; level < 3; ++level) {
        ASSERT_TRUE(shape->reduceDetail(0.5f)) << level;
        expected = static_cast<std::size_t>(0.5f * static_cast<float>(expected));
        ASSERT_EQ(expected, shape->getPointCount());
        ASSERT_EQ("", findInconsistency(*shape)) << level;
        EXPECT_EQ(0, countDegenerateTriangles(*shape));
        EXPECT_EQ(0, countDuplicateTriangles(*shape)) << level;
        // The nearest corner each node remembers is the one found afresh.
        shape->forEachNode([](const ShapeNode* node) {
            Vector4D sameValue = *node->getCenter();
            float remembered = 0.0f;
            float fresh = 0.0f;
            const Vector4D* nearest = node->getMinDistancePointExcluded(node->getCenter(), remembered);
            ASSERT_EQ(node->getMinDistancePointExcluded(&sameValue, fresh), nearest);
            ASSERT_EQ(fresh, remembered);
        });
    }
    // A new triangle after the reduction merges with the moved points where they are now.
    Triangle* any = shape->getTriangles().front();
    const std::size_t before = shape->getPointCount();
    shape->addTriangle(new Triangle(*any->getPoint(0), *any->getPoint(1), Vector4D(500, 500, 500, 1)));
    EXPECT_EQ(before + 1, shape->getPointCount());
    EXPECT_EQ("", findInconsistency(*shape));
    shape->computeIndexes();
    int next = 0;
    shape->forEachNode([&next](const ShapeNode* node) { EXPECT_EQ(next++, node->getIndex()); });
}

TEST(DetailReduction, SameDrawsGiveTheSameReduction) {
    auto reduced = []() {
        const auto shape = bumpySphere(16);
        Random::restart();
        shape->reduceDetail(0.5f);
        std::ostringstream points;
        shape->forEachNode([&points](const ShapeNode* node) { points << *node->getCenter() << '\n'; });
        return points.str();
    };
    EXPECT_EQ(reduced(), reduced());
}

// FNV-1a over the bytes of the surviving points, in points order.
uint64_t survivorsChecksum(const ShapeIndexed& shape) {
    uint64_t hash = 14695981039346656037ull;
    shape.forEachNode([&hash](const ShapeNode* node) {
        const float values[4] = {node->getCenter()->x, node->getCenter()->y, node->getCenter()->z,
                                 node->getCenter()->w};
        unsigned char bytes[sizeof values];
        std::memcpy(bytes, values, sizeof values);
        for (unsigned char byte : bytes) {
            hash = (hash ^ byte) * 1099511628211ull;
        }
    });
    return hash;
}

TEST(DetailReduction, HalvingKeepsTheRecordedSurvivors) {
    // Checksums of the points left by three halvings, recorded before the reduction was reworked
    // for speed: every rework must collapse exactly the same points for the same draws.
    struct Case {
        int division;
        uint64_t checksums[3];
    };
    const Case cases[] = {
        {30, {2755896154346341033ull, 11390090302184084687ull, 12871414730177079207ull}},
        {90, {6407370147574049720ull, 15398781597986889239ull, 2762620726613122742ull}},
    };
    for (const Case& c : cases) {
        Random::restart();
        const auto shape = bumpySphere(c.division);
        Random::restart();
        for (int level = 0; level < 3; ++level) {
            ASSERT_TRUE(shape->reduceDetail(0.5f));
            EXPECT_EQ(c.checksums[level], survivorsChecksum(*shape)) << c.division << " level " << level;
        }
    }
}

TEST(DetailReduction, TrianglesWithRepeatedCornersCollapseSafely) {
    // The fan of an OBJ face "f 5 7 5 7 8": every triangle repeats a corner.
    const Vector4D a(1, 0, 0, 1);
    const Vector4D b(0, 0, 0, 1);
    ShapeIndexed shape;
    shape.addTriangle(new Triangle(a, b, a));
    shape.addTriangle(new Triangle(a, a, b));
    shape.addTriangle(new Triangle(a, b, b));
    CoutCapture out;
    shape.reduceDetail(0.5f);
    EXPECT_EQ("", findInconsistency(shape));
}

TEST(DetailReduction, RandomSoupsOverFewPointsStayConsistent) {
    // Few distinct positions: many merged corners, degenerate and duplicated triangles.
    std::mt19937 generator(5);
    std::uniform_int_distribution<int> coordinate(0, 3);
    for (int round = 0; round < 300; ++round) {
        ShapeIndexed shape;
        const int triangles = 1 + static_cast<int>(generator() % 40);
        for (int i = 0; i < triangles; ++i) {
            Vector4D corners[3];
            for (Vector4D& corner : corners) {
                corner = Vector4D(static_cast<float>(coordinate(generator)),
                                  static_cast<float>(coordinate(generator)),
                                  0.5f * static_cast<float>(coordinate(generator)), 1.0f);
            }
            shape.addTriangle(new Triangle(corners[0], corners[1], corners[2]));
        }
        shape.setCollapseToMiddle(round % 2 == 0);
        CoutCapture out;
        for (float factor : {0.7f, 0.5f, 0.5f}) {
            shape.reduceDetail(factor);
            ASSERT_EQ("", findInconsistency(shape)) << "round " << round;
        }
    }
}
