#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "geometry/ShapeIndexed.h"
#include "geometry/ShapeNode.h"
#include "geometry/Triangle.h"
#include "geometry/TriangleTextured.h"

using korvum::ShapeNode;
using korvum::Triangle;
using korvum::TriangleTextured;

namespace {
const Vector4D a(0, 0, 0, 1);
const Vector4D b(1, 0, 0, 1);
const Vector4D c(0, 1, 0, 1);

// Larger than a triangle and without a pool of its own.
class LargerTriangle : public Triangle {
public:
    LargerTriangle() : Triangle(a, b, c) {}
    double extra[8] = {1, 2, 3, 4, 5, 6, 7, 8};
};

Triangle* makeTriangle() {
    return new Triangle(a, b, c);
}
Triangle* makeTextured() {
    return new TriangleTextured(a, b, c, nullptr, nullptr, nullptr, nullptr, &a, &b, &c);
}

// Each pooled class, made as an Object and deleted through it, as shapes do.
struct PooledClass {
    const char* name;
    Object* (*make)();
};
const PooledClass pooledClasses[] = {
    {"Triangle", [] { return static_cast<Object*>(makeTriangle()); }},
    {"TriangleTextured", [] { return static_cast<Object*>(makeTextured()); }},
    {"ShapeNode", [] { return static_cast<Object*>(new ShapeNode(nullptr)); }},
};
} // namespace

TEST(PooledGeometry, AFreedBlockIsTheNextObjectOfTheSameClass) {
    for (const PooledClass& test : pooledClasses) {
        SCOPED_TRACE(test.name);
        Object* first = test.make();
        Object* second = test.make();
        delete first;
        Object* third = test.make();
        EXPECT_EQ(third, first);
        EXPECT_NE(third, second);
        delete second;
        delete third;
    }
}

TEST(PooledGeometry, EachClassHasItsOwnBlocksAndALargerDerivedClassTheGlobalAllocator) {
    // Kept so that the triangles' pool is never empty here (an empty pool starts over).
    const std::unique_ptr<Triangle> kept(makeTriangle());
    Triangle* plain = makeTriangle();
    void* freedPlain = plain;
    delete plain;
    Triangle* textured = makeTextured();
    EXPECT_NE(static_cast<void*>(textured), freedPlain);
    // Made and destroyed through the triangle's operators with its own size: not from the
    // triangles' blocks, which it would overrun.
    Triangle* larger = new LargerTriangle;
    EXPECT_NE(static_cast<void*>(larger), freedPlain);
    EXPECT_EQ(static_cast<LargerTriangle*>(larger)->extra[7], 8.0);
    EXPECT_EQ(*larger->getPoint(2), c);
    delete larger;
    Triangle* again = makeTriangle();
    EXPECT_EQ(static_cast<void*>(again), freedPlain);
    delete again;
    delete textured;
    std::unique_ptr<Triangle> held = std::make_unique<LargerTriangle>();
    EXPECT_EQ(*held->getPoint(1), b);
}

TEST(PooledGeometry, ShapesMadeAndDestroyedOnManyThreadsKeepTheirTriangles) {
    // Each thread builds indexed shapes from its own corners and checks them while the others
    // make and free theirs.
    constexpr int threads = 6;
    std::vector<int> faults(threads, 0);
    std::vector<std::thread> workers;
    for (int w = 0; w < threads; ++w) {
        workers.emplace_back([&faults, w] {
            for (int round = 0; round < 20; ++round) {
                korvum::ShapeIndexed shape;
                const float base = static_cast<float>(w * 1000 + round);
                for (int i = 0; i < 200; ++i) {
                    const float x = base + static_cast<float>(i);
                    shape.addTriangleAt(
                        new Triangle(Triangle::WithoutPoints{}, nullptr, nullptr, nullptr, nullptr),
                        Vector4D(x, 0, 0, 1), Vector4D(x + 1, 0, 0, 1), Vector4D(x, 1, 0, 1));
                }
                int i = 0;
                for (const Triangle* t : shape.getTriangles()) {
                    const float x = base + static_cast<float>(i++);
                    faults[w] +=
                        *t->getPoint(0) != Vector4D(x, 0, 0, 1) || *t->getPoint(2) != Vector4D(x, 1, 0, 1);
                }
                faults[w] += shape.getPointCount() != 401;
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (int w = 0; w < threads; ++w) {
        EXPECT_EQ(faults[w], 0) << "thread " << w;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer sees pooled objects as it sees any other: freed blocks are poisoned.
TEST(PooledGeometryDeathTest, UseAfterDeleteAndSecondDeleteAreReported) {
    for (const PooledClass& test : pooledClasses) {
        SCOPED_TRACE(test.name);
        EXPECT_DEATH(
            {
                Object* volatile freed = test.make();
                delete freed;
                volatile bool flag = freed->available;
                (void)flag;
            },
            "use-after-poison");
        EXPECT_DEATH(
            {
                Object* volatile freed = test.make();
                delete freed;
                delete freed;
            },
            "use-after-poison");
    }
}
#endif
