#include "geometry/Triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "geometry/Material.h"
#include "geometry/TriangleTextured.h"
#include "tests/support/CoutCapture.h"

using korvum::Material;
using korvum::Triangle;
using korvum::TriangleTextured;

namespace {
const Vector4D a(0, 0, 0, 1);
const Vector4D b(1, 0, 0, 1);
const Vector4D c(0, 1, 0, 1);

// Frees the triangle's own points and links it to three points held by the caller.
void linkTo(Triangle& t, Vector4D* shared) {
    t.releasePoints();
    t.setOwned(false);
    for (int i = 0; i < 3; ++i) {
        t.linkPoint(i, &shared[i]);
    }
}
} // namespace

TEST(Triangle, DefaultIsOwnedPlaceholder) {
    Triangle t;
    EXPECT_TRUE(t.isOwned());
    EXPECT_FALSE(t.isTagged());
    EXPECT_EQ(Vector4D(0, 0, 1, 1), *t.getPoint(0));
    EXPECT_EQ(Vector4D(1, 0, 1, 1), *t.getPoint(1));
    EXPECT_EQ(Vector4D(0, 0, 1, 1), *t.getPoint(2));
    EXPECT_FALSE(t.hasNormals());
    EXPECT_EQ(nullptr, t.getMaterial());
}

TEST(Triangle, AdoptingConstructorWarnsAndFreesTheAdoptedPoints) {
    CoutCapture out;
    auto* pa = new Vector4D(a);
    {
        Triangle t(pa, new Vector4D(b), new Vector4D(c), nullptr);
        EXPECT_EQ(pa, t.getPoint(0));
    }
    EXPECT_EQ("[Warning] use of dangerous constructor !\n", out.text());
}

TEST(Triangle, CopyOfLinkedTriangleIsOwnedDeepCopy) {
    Vector4D shared[3] = {a, b, c};
    Material m;
    Triangle linked(a, b, c, &m, &a, nullptr, &c);
    linked.setTagged(true);
    linkTo(linked, shared);
    Triangle copy(linked);
    EXPECT_TRUE(copy.isOwned());
    EXPECT_TRUE(copy.isTagged());
    EXPECT_EQ(&m, copy.getMaterial());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(&shared[i], copy.getPoint(i));
        EXPECT_EQ(shared[i], *copy.getPoint(i));
    }
    ASSERT_NE(nullptr, copy.getPointNormal(0));
    EXPECT_EQ(nullptr, copy.getPointNormal(1));
    EXPECT_NE(nullptr, copy.getPointNormal(2));
}

TEST(Triangle, AssignmentToLinkedTriangleReportsAndLeavesSharedPointsAlone) {
    Vector4D shared[3] = {a, b, c};
    Triangle target(a, b, c);
    linkTo(target, shared);
    const Vector4D n(0, 0, 1, 0);
    Triangle source(Vector4D(5, 0, 0, 1), Vector4D(6, 0, 0, 1), Vector4D(5, 1, 0, 1), nullptr, &n, &n, &n);
    CoutCapture out;
    target = source;
    EXPECT_EQ("[ERROR] assignment to not owned triangle\n", out.text());
    EXPECT_TRUE(target.isOwned());
    EXPECT_EQ(a, shared[0]);
    EXPECT_NE(&shared[0], target.getPoint(0));
    EXPECT_EQ(Vector4D(5, 0, 0, 1), *target.getPoint(0));
    EXPECT_TRUE(target.hasNormals());
}

TEST(Triangle, AssignmentDropsNormalsTheSourceLacks) {
    const Vector4D n(0, 0, 1, 0);
    Triangle target(a, b, c, nullptr, &n, &n, &n);
    Triangle source(b, c, a);
    target = source;
    EXPECT_FALSE(target.hasNormals());
    EXPECT_EQ(nullptr, target.getPointNormal(2));
    EXPECT_EQ(b, *target.getPoint(0));
}

TEST(Triangle, EqualityIsOneSided) {
    Triangle collapsed(a, a, a);
    Triangle full(a, b, c);
    EXPECT_TRUE(collapsed == full);
    EXPECT_FALSE(full == collapsed);
    EXPECT_TRUE(full == Triangle(c, a, b));
    EXPECT_FALSE(collapsed.isTriangle());
    EXPECT_TRUE(full.isTriangle());
}

TEST(Triangle, NormalsByPoint) {
    Triangle t(a, b, c);
    EXPECT_FALSE(t.setNormal(Vector4D(7, 7, 7, 1), Vector4D(0, 0, 1, 0)));
    EXPECT_TRUE(t.setNormal(b, Vector4D(0, 0, 1, 0)));
    EXPECT_FALSE(t.hasNormals()); // only normal 0 counts
    ASSERT_NE(nullptr, t.getNormal(b));
    EXPECT_EQ(Vector4D(0, 0, 1, 0), *t.getNormal(b));
    EXPECT_EQ(nullptr, t.getNormal(a));
    EXPECT_EQ(Vector4D(0, 0, 1, 0), t.getNormal()); // face normal follows the winding
    EXPECT_EQ(Vector4D(0, 0, -1, 0), Triangle(a, c, b).getNormal());
}

TEST(Triangle, NearestExcludedPrefersLowestIndexOnTies) {
    Triangle t(Vector4D(1, 0, 0, 1), Vector4D(0, 1, 0, 1), Vector4D(0, 0, 0, 1));
    const Vector4D origin(0, 0, 0, 1);
    EXPECT_EQ(t.getPoint(0), t.getNearestExcluded(&origin));
    const Vector4D far(3, 0, 0, 1);
    EXPECT_EQ(t.getPoint(0), t.getNearestExcluded(&far));
    Triangle flat(a, a, a);
    EXPECT_EQ(nullptr, flat.getNearestExcluded(&a));
}

TEST(Triangle, ReplaceLinkedComparesReferences) {
    CoutCapture out;
    Triangle owned(a, b, c);
    Vector4D other(b);
    EXPECT_FALSE(owned.replaceLinked(owned.getPoint(1), &other));
    EXPECT_EQ("[warning] attempt to replace owned points by links in Triangle\n", out.text());

    Vector4D shared[3] = {a, b, c};
    Triangle linked(a, b, c);
    linkTo(linked, shared);
    out.clear();
    Vector4D sameValue(b);
    EXPECT_FALSE(linked.replaceLinked(&sameValue, &other));
    EXPECT_EQ("[warning] attempt to replace no existing linked point in Triangle\n", out.text());
    EXPECT_TRUE(linked.replaceLinked(&shared[1], &other));
    EXPECT_EQ(&other, linked.getPoint(1));
}

TEST(Triangle, TransformMovesPointsAndRenormalisesNormals) {
    const Vector4D n(0, 0, 1, 0);
    Triangle t(a, b, c, nullptr, &n, nullptr, nullptr);
    Matrix4D m;
    m.setI4();
    m.enlarge(3.0f);
    m.setPosition(1, 2, 3);
    t.transform(m);
    EXPECT_EQ(Vector4D(4, 2, 3, 1), *t.getPoint(1));
    EXPECT_EQ(Vector4D(0, 0, 1, 0), *t.getPointNormal(0));
    t.enlarge(2.0f);
    EXPECT_EQ(Vector4D(8, 4, 6, 1), *t.getPoint(1));
    EXPECT_EQ(Vector4D(0, 0, 1, 0), *t.getPointNormal(0));
    Vector4D low;
    Vector4D high;
    t.getLimits(low, high);
    EXPECT_EQ(Vector4D(2, 4, 6, 1), low);
    EXPECT_EQ(Vector4D(8, 10, 6, 1), high);
    EXPECT_EQ(Vector4D(4, 6, 6, 1), t.getIsoBaryCenter());
}

// A triangle in the plane z = 0 around (0.25, 0.25).
TEST(Triangle, LineTests) {
    const Triangle t(a, b, c);
    struct Case {
        const char* name;
        Vector4D origin;
        Vector4D direction;
        bool crosses;
    };
    const Case cases[] = {
        {"from the front", {0.25f, 0.25f, 5, 1}, {0, 0, -1, 0}, true},
        {"from the back", {0.25f, 0.25f, -5, 1}, {0, 0, 1, 0}, true},
        {"origin beyond, pointing away", {0.25f, 0.25f, -5, 1}, {0, 0, -1, 0}, true},
        {"slanted", {0, 0, 4, 1}, {0.1f, 0.1f, -2, 0}, true},
        {"through a corner", {0, 0, 5, 1}, {0, 0, -1, 0}, true},
        {"through a corner from the back", {1, 0, -5, 1}, {0, 0, 1, 0}, true},
        {"along an edge's line", {0.5f, 0, 5, 1}, {0, 0, -1, 0}, true},
        {"beside", {2, 2, 5, 1}, {0, 0, -1, 0}, false},
        {"beside an edge", {0.5f, -0.01f, 5, 1}, {0, 0, -1, 0}, false},
        {"parallel above", {0.25f, 0.25f, 1, 1}, {1, 0, 0, 0}, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.crosses, t.isIntersectingLine(k.origin, k.direction)) << k.name;
    }
}

TEST(Triangle, SaveLoadRoundTripKeepsFlagsAndNormals) {
    const Vector4D n(0, 0.6f, 0.8f, 0);
    Triangle t(a, Vector4D(1.5f, -2.25f, 3e-5f, 1), c, nullptr, nullptr, &n, nullptr);
    t.setTagged(true);
    std::stringstream stream;
    ASSERT_TRUE(t.save(stream));
    std::string name;
    stream >> name;
    EXPECT_EQ("Triangle", name);
    Triangle back;
    const Vector4D old(1, 1, 1, 0);
    back.setNormal(*back.getPoint(0), old); // a normal the stream does not have must go
    ASSERT_TRUE(back.load(stream));
    EXPECT_TRUE(back.isTagged());
    EXPECT_TRUE(back.isOwned());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(*t.getPoint(i), *back.getPoint(i));
    }
    EXPECT_EQ(nullptr, back.getPointNormal(0));
    ASSERT_NE(nullptr, back.getPointNormal(1));
    EXPECT_EQ(n, *back.getPointNormal(1));
    EXPECT_EQ(nullptr, back.getPointNormal(2));
}

TEST(Triangle, LoadFailsOnTruncatedStream) {
    std::istringstream stream("1 0 0 0");
    Triangle t;
    EXPECT_FALSE(t.load(stream));
}

TEST(Triangle, PointTestsAgreeWithVectorEquality) {
    // Pairs around the relative tolerance, with zeros, signs, tiny, huge and non-finite components.
    std::mt19937 generator(11);
    std::uniform_real_distribution<float> relative(-3e-4f, 3e-4f);
    std::uniform_int_distribution<int> pick(0, 9);
    const float specials[] = {0.0f,
                              -0.0f,
                              1e-40f,
                              -3e-39f,
                              1e30f,
                              std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              1.0f,
                              -2.5f,
                              7e-3f};
    const Vector4D far1(1e6f, -1e6f, 3e5f, 1);
    const Vector4D far2(-4e5f, 2e6f, -7e5f, 1);
    int equalPairs = 0;
    for (int i = 0; i < 20000; ++i) {
        float a[4];
        float b[4];
        for (int c = 0; c < 4; ++c) {
            a[c] = pick(generator) < 3 ? specials[pick(generator)] : relative(generator) * 1e4f;
            const int how = pick(generator);
            b[c] = how < 5 ? a[c] * (1.0f + relative(generator)) : how < 8 ? a[c] : specials[pick(generator)];
        }
        const Vector4D pa(a[0], a[1], a[2], a[3]);
        const Vector4D pb(b[0], b[1], b[2], b[3]);
        const bool expected = pa == pb;
        equalPairs += expected ? 1 : 0;
        ASSERT_EQ(expected, Triangle(pa, far1, far2).hasPoint(pb)) << pa << " / " << pb;
        ASSERT_EQ(!expected, Triangle(pa, pb, far2).isTriangle()) << pa << " / " << pb;
    }
    EXPECT_GT(equalPairs, 1000);
    EXPECT_LT(equalPairs, 19000);
}

TEST(Triangle, NearestOverSeveralTrianglesIsTheFirstStrictlyNearestOfEach) {
    // Corners on a small grid, so that equal distances, corners equal to the point and
    // triangles made of the point alone all occur.
    std::mt19937 generator(11);
    std::uniform_int_distribution<int> coordinate(0, 2);
    auto corner = [&]() {
        return Vector4D(static_cast<float>(coordinate(generator)), static_cast<float>(coordinate(generator)),
                        0, 1);
    };
    for (int round = 0; round < 500; ++round) {
        const Vector4D point = corner();
        std::vector<std::unique_ptr<Triangle>> triangles;
        for (int i = 0; i < 1 + round % 6; ++i) {
            triangles.push_back(std::make_unique<Triangle>(corner(), corner(), corner()));
        }
        Vector4D* expected = nullptr;
        float expectedDistance = -1.0f;
        for (const auto& t : triangles) {
            float d = 0.0f;
            Vector4D* nearest = t->getNearestExcluded(&point, d);
            if (nearest != nullptr && (expected == nullptr || d < expectedDistance)) {
                expected = nearest;
                expectedDistance = d;
            }
        }
        Vector4D* found = nullptr;
        float distance = -1.0f;
        for (const auto& t : triangles) {
            t->continueNearestExcluded(&point, found, distance);
        }
        ASSERT_EQ(expected, found) << "round " << round;
        ASSERT_EQ(expectedDistance, distance) << "round " << round;
    }
}

TEST(TriangleTextured, MapCoordinatesAreCopiedInEmptiedAndRefilled) {
    const Vector4D n(0, 0, 1, 0);
    const Vector4D u0(0, 0, 0, 0), u1(1, 0, 0, 0), u2(0, 1, 0, 0);
    TriangleTextured t(a, b, c, nullptr, &n, &n, &n, &u0, &u1, nullptr);
    EXPECT_EQ(u0, *t.getMapCoord(0));
    EXPECT_EQ(u1, *t.getMapCoord(1));
    EXPECT_EQ(nullptr, t.getMapCoord(2));

    const Vector4D* partial[3] = {nullptr, &u2, &u0};
    t.copyMapCoords(partial);
    EXPECT_EQ(nullptr, t.getMapCoord(0));
    EXPECT_EQ(u2, *t.getMapCoord(1));
    EXPECT_EQ(u0, *t.getMapCoord(2));

    // Emptying touches only the map coordinates.
    t.initializeMapCoords();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nullptr, t.getMapCoord(i)) << i;
        EXPECT_EQ(n, *t.getNormal(*t.getPoint(i))) << i;
    }
    EXPECT_EQ(b, *t.getPoint(1));

    const Vector4D* all[3] = {&u2, &u1, &u0};
    t.copyMapCoords(all);
    EXPECT_EQ(u2, *t.getMapCoord(0));
    t.releaseMapCoord(0);
    EXPECT_EQ(nullptr, t.getMapCoord(0));
    EXPECT_EQ(u1, *t.getMapCoord(1));
}
