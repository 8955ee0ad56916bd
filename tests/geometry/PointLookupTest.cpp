#include "geometry/PointLookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <random>
#include <vector>

#include "geometry/Octree.h"
#include "geometry/ShapeNode.h"

using korvum::Octree;
using korvum::PointLookup;
using korvum::ShapeNode;

namespace {
// Points in clusters of near-equal values: bit-for-bit repeats, values within the equality
// tolerance on either side of each other (and so of the tree's planes), values just outside it,
// zeros, negative values, a few points along a line (a deep tree) and values near the newest
// cluster's centre (a key added just before).
std::vector<Vector4D> clusteredPoints(unsigned seed, int count) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    std::uniform_real_distribution<float> nudge(-1.5e-4f, 1.5e-4f);
    std::vector<Vector4D> points;
    std::vector<Vector4D> centres;
    for (int i = 0; i < count; ++i) {
        const unsigned kind = generator() % 9;
        if (centres.empty() || kind == 0) {
            Vector4D centre(coordinate(generator), coordinate(generator), coordinate(generator), 1.0f);
            if (generator() % 5 == 0) {
                centre.y = 0.0f;
            }
            centres.push_back(centre);
            points.push_back(centre);
        } else if (kind == 8) {
            Vector4D p = centres.back();
            p.x *= 1.0f + nudge(generator);
            points.push_back(p);
        } else if (kind == 1) {
            const float t = static_cast<float>(i);
            points.emplace_back(t, t, t, 1.0f);
        } else {
            Vector4D p = centres[generator() % centres.size()];
            if (kind >= 4) {
                p.x *= 1.0f + nudge(generator);
                p.y *= 1.0f + nudge(generator);
                p.z *= 1.0f + nudge(generator);
            }
            if (kind == 7) {
                p.w *= 1.0f + nudge(generator);
            }
            points.push_back(p);
        }
    }
    return points;
}
} // namespace

TEST(PointLookup, AnswersAsTheOctreeFedInTheSameOrder) {
    // Each point followed by `repeats` bit-for-bit copies, as the corners of a triangle soup
    // repeat their points: the table of exact keys then answers first.
    for (const int repeats : {0, 2}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            std::vector<Vector4D> points;
            for (const Vector4D& p : clusteredPoints(seed, 4000)) {
                points.insert(points.end(), 1 + static_cast<std::size_t>(repeats), p);
            }
            std::deque<ShapeNode> nodes(points.size());
            Octree<int> reference;
            PointLookup lookup;
            if (seed == 3) {
                lookup.reserve(points.size()); // the grid's bits sized up front instead of as it grows
            }
            int merged = 0;
            for (std::size_t i = 0; i < points.size(); ++i) {
                bool referenceCreated = false;
                int& id = reference.findOrAdd(points[i], referenceCreated);
                if (referenceCreated) {
                    id = static_cast<int>(i);
                }
                // Plain lookups first, as value queries come between insertions.
                ShapeNode* expectedBefore = referenceCreated ? nullptr : &nodes[static_cast<std::size_t>(id)];
                ASSERT_EQ(expectedBefore, lookup.find(points[i]))
                    << "repeats " << repeats << " seed " << seed << " point " << i;
                bool created = false;
                ShapeNode*& node = lookup.findOrAdd(points[i], created);
                ASSERT_EQ(referenceCreated, created)
                    << "repeats " << repeats << " seed " << seed << " point " << i;
                if (created) {
                    node = &nodes[i];
                } else {
                    ++merged;
                }
                ASSERT_EQ(&nodes[static_cast<std::size_t>(id)], node)
                    << "repeats " << repeats << " seed " << seed << " point " << i;
            }
            EXPECT_GT(merged, 1000);
            // Near-equal points met a descent at least once: the tree was built on demand.
            EXPECT_GT(lookup.getTreeKeyCount(), 0u);
        }
    }
}

TEST(PointLookup, ExactRepeatsNeedNoTree) {
    PointLookup lookup;
    ShapeNode a;
    ShapeNode b;
    bool created = false;
    lookup.findOrAdd(Vector4D(1, 2, 3, 1), created) = &a;
    EXPECT_TRUE(created);
    lookup.findOrAdd(Vector4D(-1, 0, 3, 1), created) = &b;
    EXPECT_TRUE(created);
    EXPECT_EQ(&a, lookup.findOrAdd(Vector4D(1, 2, 3, 1), created));
    EXPECT_FALSE(created);
    EXPECT_EQ(nullptr, lookup.find(Vector4D(1, 2, 4, 1)));
    EXPECT_EQ(0u, lookup.getTreeKeyCount());
    EXPECT_EQ(&a, lookup.find(Vector4D(1.00005f, 2, 3, 1))); // within tolerance: the tree decides
    EXPECT_EQ(2u, lookup.getTreeKeyCount());
    lookup.clear();
    EXPECT_EQ(nullptr, lookup.find(Vector4D(1, 2, 3, 1)));
}

TEST(PointLookup, NonFiniteKeysFallBackToTheTree) {
    PointLookup lookup;
    ShapeNode odd;
    bool created = false;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    lookup.findOrAdd(Vector4D(nan, 2, 3, 1), created) = &odd;
    Octree<int> reference;
    reference.add(Vector4D(nan, 2, 3, 1), 1);
    int value = 0;
    const bool referenceFinds = reference.get(Vector4D(7, 2, 3, 1), value);
    EXPECT_EQ(referenceFinds ? &odd : nullptr, lookup.find(Vector4D(7, 2, 3, 1)));
}
