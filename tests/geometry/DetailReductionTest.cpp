#include "geometry/ShapeIndexed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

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

namespace {
// Everything a reduction leaves, in terms that two shapes built the same way can compare: the
// points (values, in points order) with the triangles their nodes list (by position in the
// shape's list) and their nearest corner, the triangles (corners by point rank),
// the removed points (by their rank before the reduction) and what was written.
struct ReductionOutcome {
    std::vector<std::string> points;
    std::vector<std::string> triangles;
    std::vector<int> removed;
    std::string messages;
    bool reached = false;

    bool operator==(const ReductionOutcome&) const = default;
};

ReductionOutcome outcomeOf(const ShapeIndexed& shape, const std::vector<const Vector4D*>& pointsBefore,
                           bool reached, std::string messages) {
    std::map<const Vector4D*, int> rankOf;
    shape.forEachNode([&rankOf](const ShapeNode* node) {
        const int rank = static_cast<int>(rankOf.size());
        rankOf[node->getCenter()] = rank;
    });
    std::map<const Triangle*, int> positionOf;
    for (const Triangle* t : shape.getTriangles()) {
        const int position = static_cast<int>(positionOf.size());
        positionOf[t] = position;
    }
    auto pointName = [&rankOf](const Vector4D* p) {
        if (p == nullptr) {
            return std::string("none");
        }
        const auto found = rankOf.find(p);
        return found == rankOf.end() ? std::string("gone") : std::to_string(found->second);
    };
    auto bits = [](float value) {
        uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        return std::to_string(word);
    };
    ReductionOutcome outcome;
    shape.forEachNode([&](const ShapeNode* node) {
        const Vector4D& c = *node->getCenter();
        // Appended piece by piece: operator+ on these strings trips a false -Wrestrict in GCC 12.
        std::string text;
        for (const float coordinate : {c.x, c.y, c.z, c.w}) {
            text.append(bits(coordinate)).append(" ");
        }
        text.append("lists");
        for (const Triangle* t : node->getTriangles()) {
            const auto found = positionOf.find(t);
            text.append(" ").append(found == positionOf.end() ? std::string("dead")
                                                              : std::to_string(found->second));
        }
        // The nearest corner found afresh (through a point of the same value, which the node
        // does not cache), and whether a remembered one differs from it: what a node remembers
        // is a cache that either reduction may keep longer.
        Vector4D sameValue = c;
        float fresh = 0.0f;
        const Vector4D* nearest = node->getMinDistancePointExcluded(&sameValue, fresh);
        text.append(" nearest ").append(pointName(nearest)).append(" at ").append(bits(fresh));
        if (node->knowsNearest()) {
            float remembered = 0.0f;
            if (node->getMinDistancePointExcluded(node->getCenter(), remembered) != nearest ||
                bits(remembered) != bits(fresh)) {
                text.append(" but remembers another");
            }
        }
        outcome.points.push_back(text);
    });
    for (const Triangle* t : shape.getTriangles()) {
        outcome.triangles.push_back(pointName(t->getPoint(0)) + " " + pointName(t->getPoint(1)) + " " +
                                    pointName(t->getPoint(2)));
    }
    for (const Vector4D* p : shape.getRemovedPoints()) {
        const auto found = std::find(pointsBefore.begin(), pointsBefore.end(), p);
        outcome.removed.push_back(
            found == pointsBefore.end() ? -1 : static_cast<int>(found - pointsBefore.begin()));
    }
    outcome.messages = std::move(messages);
    outcome.reached = reached;
    return outcome;
}

std::vector<const Vector4D*> pointsOf(const ShapeIndexed& shape) {
    std::vector<const Vector4D*> points;
    shape.forEachNode([&points](const ShapeNode* node) { points.push_back(node->getCenter()); });
    return points;
}

// The reduction taken one public step at a time on the shape's own objects: the nearest corners
// worked out first, then choosing and collapsing points until the target is reached.
bool reduceStepByStep(ShapeIndexed& shape, float factor) {
    const auto target = static_cast<std::size_t>(factor * static_cast<float>(shape.getPointCount()));
    if (factor <= 0.0f || factor >= 1.0f || target >= shape.getPointCount() || target == 0) {
        return false;
    }
    shape.forEachNode([](const ShapeNode* node) {
        float distance = 0.0f;
        node->getMinDistancePointExcluded(node->getCenter(), distance);
    });
    int failures = 0;
    while (shape.getPointCount() > target) {
        Vector4D* chosen = shape.chooseMinDeviationPoint();
        if (chosen == nullptr) {
            std::cout << "[Warning] minimal deviation point could not be found in ShapeIndexed ! Detail "
                         "reduction aborted\n";
            return false;
        }
        if (shape.removePointRaw(chosen)) {
            failures = 0;
            continue;
        }
        std::cout << "[Warning] minimal deviation point could not be removed in ShapeIndexed !\n";
        if (++failures >= 20) {
            return false;
        }
    }
    return true;
}

// Builds the same shape twice, reduces one with reduceDetail and the other step by step with the
// same draws, for each factor in turn, and compares what they leave.
template <class Build>
void expectReductionAsStepByStep(Build build, std::initializer_list<float> factors, bool toMiddle,
                                 const std::string& name) {
    const std::unique_ptr<ShapeIndexed> whole = build();
    const std::unique_ptr<ShapeIndexed> steps = build();
    whole->setCollapseToMiddle(toMiddle);
    steps->setCollapseToMiddle(toMiddle);
    int round = 0;
    for (float factor : factors) {
        const auto wholeBefore = pointsOf(*whole);
        const auto stepsBefore = pointsOf(*steps);
        ReductionOutcome expected;
        ReductionOutcome actual;
        {
            CoutCapture out;
            Random::restart();
            const bool reached = reduceStepByStep(*steps, factor);
            expected = outcomeOf(*steps, stepsBefore, reached, out.text());
        }
        {
            CoutCapture out;
            Random::restart();
            const bool reached = whole->reduceDetail(factor);
            actual = outcomeOf(*whole, wholeBefore, reached, out.text());
        }
        ASSERT_EQ(expected.messages, actual.messages) << name << " reduction " << round;
        ASSERT_EQ(expected.reached, actual.reached) << name << " reduction " << round;
        ASSERT_EQ(expected.removed, actual.removed) << name << " reduction " << round;
        ASSERT_EQ(expected.triangles, actual.triangles) << name << " reduction " << round;
        ASSERT_EQ(expected.points, actual.points) << name << " reduction " << round;
        for (const std::string& point : actual.points) {
            ASSERT_EQ(std::string::npos, point.find("remembers another")) << name << " reduction " << round;
        }
        ASSERT_EQ("", findInconsistency(*whole)) << name << " reduction " << round;
        ++round;
    }
}

// A flat grid of n x n unit squares: every edge from a point has one of two lengths, so the
// chooser and the nearest corners are decided by ties all the time.
std::unique_ptr<ShapeIndexed> grid(int n) {
    auto shape = std::make_unique<ShapeIndexed>();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const auto x = static_cast<float>(i);
            const auto y = static_cast<float>(j);
            shape->addQuad(Vector4D(x, y, 0, 1), Vector4D(x + 1, y, 0, 1), Vector4D(x + 1, y + 1, 0, 1),
                           Vector4D(x, y + 1, 0, 1), 0.0f, false);
        }
    }
    return shape;
}

// Triangles over few distinct positions: merged corners, degenerate triangles, triangles listed
// twice, the same triangle several times, fins.
std::unique_ptr<ShapeIndexed> randomSoup(unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> coordinate(0, 3);
    auto shape = std::make_unique<ShapeIndexed>();
    const int triangles = 1 + static_cast<int>(generator() % 60);
    for (int i = 0; i < triangles; ++i) {
        Vector4D corners[3];
        for (Vector4D& corner : corners) {
            corner =
                Vector4D(static_cast<float>(coordinate(generator)), static_cast<float>(coordinate(generator)),
                         0.5f * static_cast<float>(coordinate(generator)), 1.0f);
        }
        shape->addTriangle(new Triangle(corners[0], corners[1], corners[2]));
    }
    return shape;
}
} // namespace

TEST(DetailReduction, ReductionIsTheStepByStepReductionOnRandomSoups) {
    for (unsigned seed = 0; seed < 400; ++seed) {
        expectReductionAsStepByStep([seed]() { return randomSoup(seed); }, {0.7f, 0.5f, 0.5f}, seed % 2 == 0,
                                    "soup " + std::to_string(seed));
    }
}

TEST(DetailReduction, ReductionIsTheStepByStepReductionOnTiesAndFins) {
    for (bool toMiddle : {true, false}) {
        expectReductionAsStepByStep([]() { return grid(12); }, {0.5f, 0.5f, 0.3f}, toMiddle, "grid");
        expectReductionAsStepByStep([]() { return bumpySphere(16); }, {0.5f, 0.5f, 0.5f}, toMiddle, "sphere");
        // Finer: collapses make lists outgrow the room they were given.
        expectReductionAsStepByStep([]() { return bumpySphere(24); }, {0.2f, 0.5f}, toMiddle, "finer sphere");
        // The tetrahedron whose collapse leaves a fin, and a triangle whose corners all merged
        // (no nearest corner: the failure messages and the end after repeated failures).
        expectReductionAsStepByStep(
            []() {
                auto shape = std::make_unique<ShapeIndexed>();
                const Vector4D a(0, 0, 2, 1), p(0, 0, 0, 1), q(0.2f, 0, 0, 1), b(0, 2, 0, 1);
                shape->addTriangle(new Triangle(a, p, q));
                shape->addTriangle(new Triangle(a, q, b));
                shape->addTriangle(new Triangle(a, b, p));
                shape->addTriangle(new Triangle(p, b, q));
                return shape;
            },
            {0.5f}, toMiddle, "tetrahedron");
        expectReductionAsStepByStep(
            []() {
                auto shape = std::make_unique<ShapeIndexed>();
                shape->addTriangle(
                    new Triangle(Vector4D(9, 9, 9, 1), Vector4D(9, 9, 9, 1), Vector4D(9, 9, 9, 1)));
                shape->addQuad(Vector4D(0, 0, 0, 1), Vector4D(1, 0, 0, 1), Vector4D(1, 1, 0, 1),
                               Vector4D(0, 1, 0, 1), 0.0f, false);
                return shape;
            },
            {0.5f}, toMiddle, "merged corners");
    }
}
