#include "geometry/Circle.h"
#include "geometry/Cylinder.h"
#include "geometry/Sphere.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Material.h"

using korvum::Circle;
using korvum::Cylinder;
using korvum::Material;
using korvum::Shape;
using korvum::Sphere;
using korvum::Triangle;

TEST(Sphere, TriangleCounts) {
    struct Case {
        int division;
        std::size_t triangles;
    };
    // D = 4: four cap triangles at +z, then a band of four quads whose lower corners all lie at
    // the -z pole but differ by rounding (sin(pi) is not 0), so each quad stays two triangles.
    // D = 5: two bands (cap + one band of quads), open around -z.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 2}, {4, 4 + 8}, {5, 5 + 10}, {6, 6 + 12 + 12}};
    for (const Case& k : cases) {
        Sphere sphere(Vector4D(0, 0, 0, 1), 2.0f);
        sphere.setDivision(k.division);
        EXPECT_EQ(k.triangles, sphere.createShape()->getTriangleCount()) << "D = " << k.division;
    }
}

TEST(Sphere, LowerPoleReachedWithEvenDivisionOnly) {
    for (int division : {4, 5}) {
        Sphere sphere(Vector4D(1, 2, 3, 1), 2.0f);
        sphere.setDivision(division);
        Vector4D low;
        Vector4D high;
        ASSERT_TRUE(sphere.createShape()->getLimits(low, high));
        EXPECT_FLOAT_EQ(5.0f, high.z);
        if (division == 4) {
            EXPECT_FLOAT_EQ(1.0f, low.z);
        } else {
            EXPECT_NEAR(3.0f + 2.0f * std::cos(0.8 * M_PI), low.z, 1e-5);
        }
    }
}

TEST(Sphere, OutwardAndInwardWinding) {
    for (bool outward : {true, false}) {
        Sphere sphere(Vector4D(0, 0, 0, 1), 1.0f);
        sphere.setDivision(7);
        sphere.setOutward(outward);
        Material m;
        Shape shape;
        sphere.includeShape(&shape, &m);
        for (const Triangle* t : shape.getTriangles()) {
            const float facing = t->getNormal().scal3D(t->getIsoBaryCenter());
            EXPECT_EQ(outward, facing > 0.0f);
            EXPECT_EQ(&m, t->getMaterial());
            EXPECT_FALSE(t->hasNormals());
        }
    }
}

TEST(Cylinder, TriangleCounts) {
    Cylinder closed(Vector4D(0, 0, 0, 1), 5.0f, 1.0f);
    closed.setDivision(6);
    EXPECT_EQ(6u + 6u + 12u, closed.createShape()->getTriangleCount());
    Cylinder open(Vector4D(0, 0, 0, 1), Vector4D(0, 0, 5, 1), 1.0f, 1.0f, false);
    open.setDivision(6);
    EXPECT_EQ(6u + 12u, open.createShape()->getTriangleCount());
    Shape body;
    open.includeBody(&body, nullptr);
    EXPECT_EQ(12u, body.getTriangleCount());
    Cylinder cone(Vector4D(0, 0, 0, 1), Vector4D(0, 0, 5, 1), 1.0f, 0.0f, false);
    cone.setDivision(6);
    Shape coneBody;
    cone.includeBody(&coneBody, nullptr);
    EXPECT_EQ(6u, coneBody.getTriangleCount()); // the tip quads fall to one triangle each
}

TEST(Cylinder, TwoPointCylinderRunsBetweenThePoints) {
    struct Case {
        Vector4D from;
        Vector4D to;
    };
    const Case cases[] = {
        {{0, 0, 0, 1}, {0, 0, 5, 1}},  {{1, 2, 3, 1}, {1, 2, -4, 1}}, {{0, 0, 0, 1}, {3, 0, 0, 1}},
        {{0, 0, 0, 1}, {0, -2, 0, 1}}, {{1, 1, 1, 1}, {2, 3, -1, 1}},
    };
    for (const Case& k : cases) {
        Cylinder cylinder(k.from, k.to, 0.5f);
        cylinder.setDivision(12);
        Shape body;
        cylinder.includeBody(&body, nullptr);
        Vector4D axis = k.to - k.from;
        const float length = axis.norm3D();
        EXPECT_FLOAT_EQ(length, cylinder.getLength());
        axis.normalize3D();
        for (const Triangle* t : body.getTriangles()) {
            for (int i = 0; i < 3; ++i) {
                const Vector4D offset = *t->getPoint(i) - k.from;
                const float along = offset.scal3D(axis);
                const float across = (offset - axis * along).norm3D();
                EXPECT_TRUE(std::fabs(along) < 1e-4f || std::fabs(along - length) < 1e-4f) << along;
                EXPECT_NEAR(0.5f, across, 1e-4f);
            }
            // The side faces outwards.
            const Vector4D middle = t->getIsoBaryCenter() - k.from;
            const Vector4D radial = middle - axis * middle.scal3D(axis);
            EXPECT_GT(t->getNormal().scal3D(radial), 0.0f);
        }
    }
}

TEST(Cylinder, CapsFaceAwayFromTheBody) {
    Cylinder cylinder(Vector4D(0, 0, 0, 1), 5.0f, 1.0f);
    cylinder.setDivision(8);
    const auto shape = cylinder.createShape();
    int start = 0;
    int end = 0;
    for (const Triangle* t : shape->getTriangles()) {
        const Vector4D n = t->getNormal();
        const Vector4D middle = t->getIsoBaryCenter();
        if (std::fabs(n.x) < 1e-6f && std::fabs(n.y) < 1e-6f) {
            if (middle.z < 1e-5f) {
                EXPECT_LT(n.z, 0.0f);
                ++start;
            } else {
                EXPECT_NEAR(5.0f, middle.z, 1e-5f);
                EXPECT_GT(n.z, 0.0f);
                ++end;
            }
        }
    }
    EXPECT_EQ(8, start);
    EXPECT_EQ(8, end);
}

TEST(Cylinder, EqualPointsGiveAFiniteFlatCylinder) {
    Cylinder flat(Vector4D(1, 1, 1, 1), Vector4D(1, 1, 1, 1), 1.0f);
    EXPECT_FLOAT_EQ(0.0f, flat.getLength());
    const auto shape = flat.createShape();
    Vector4D low;
    Vector4D high;
    ASSERT_TRUE(shape->getLimits(low, high));
    EXPECT_FLOAT_EQ(1.0f, low.z);
    EXPECT_FLOAT_EQ(1.0f, high.z);
    EXPECT_FALSE(std::isnan(low.x));
}

TEST(Circle, DiscAroundItsCentre) {
    for (bool outward : {true, false}) {
        Circle disc(Vector4D(2, 3, 4, 1), 1.5f);
        disc.setDivision(9);
        disc.setOutward(outward);
        const auto shape = disc.createShape();
        ASSERT_EQ(9u, shape->getTriangleCount());
        for (const Triangle* t : shape->getTriangles()) {
            EXPECT_EQ(Vector4D(2, 3, 4, 1), *t->getPoint(0));
            EXPECT_NEAR(1.5f, (*t->getPoint(1) - Vector4D(2, 3, 4, 1)).norm3D(), 1e-5f);
            EXPECT_EQ(outward, t->getNormal().z > 0.0f);
        }
    }
}

TEST(Circle, SetCenterMovesTheWholeDisc) {
    Circle disc(Vector4D(0, 0, 0, 1), 1.0f);
    disc.setCenter(Vector4D(0, 0, 7, 1));
    const auto shape = disc.createShape();
    for (const Triangle* t : shape->getTriangles()) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(7.0f, t->getPoint(i)->z);
        }
    }
}
