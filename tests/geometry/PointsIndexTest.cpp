#include "geometry/PointsIndex.h"

#include <gtest/gtest.h>

#include <vector>

using korvum::PointsIndex;
using korvum::ShapeNode;

TEST(PointsIndex, RanksFollowInsertionOrderAcrossRemovalsAndCompaction) {
    PointsIndex index;
    std::vector<Vector4D*> points;
    for (int i = 0; i < 300; ++i) {
        auto point = std::make_unique<Vector4D>(static_cast<float>(i), 0, 0, 1);
        points.push_back(point.get());
        index.add(std::move(point));
    }
    std::vector<Vector4D*> expected;
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 0 || i > 200) {
            PointsIndex::Entry entry = index.release(points[i]);
            ASSERT_EQ(points[i], entry.point.get());
            EXPECT_EQ(points[i], entry.node->getCenter());
        } else {
            expected.push_back(points[i]);
        }
    }
    EXPECT_FALSE(index.release(points[0]).node);
    ASSERT_EQ(expected.size(), index.size());
    for (std::size_t rank = 0; rank < expected.size(); ++rank) {
        ASSERT_EQ(expected[rank], index.at(rank)->getCenter()) << rank;
        EXPECT_EQ(index.at(rank), index.find(expected[rank]));
    }
    EXPECT_EQ(nullptr, index.find(points[3]));
    auto late = std::make_unique<Vector4D>(-1, 0, 0, 1);
    Vector4D* latePoint = late.get();
    index.add(std::move(late));
    EXPECT_EQ(latePoint, index.at(expected.size())->getCenter());
    std::vector<const Vector4D*> walked;
    index.forEach([&walked](const ShapeNode* node) { walked.push_back(node->getCenter()); });
    expected.push_back(latePoint);
    EXPECT_EQ(std::vector<const Vector4D*>(expected.begin(), expected.end()), walked);
}

TEST(PointsIndex, NodesReleasedBeforeAndAfterTheFirstLookupByIdentity) {
    // Releasing by node works from the node's own slot, through compactions, whether the
    // table by point identity was made yet or not; once made, it answers for every live point
    // and for none of the released ones.
    for (const bool lookUpFirst : {false, true}) {
        SCOPED_TRACE(lookUpFirst ? "table made first" : "table made last");
        PointsIndex index;
        std::vector<ShapeNode*> nodes;
        std::vector<Vector4D*> points;
        for (int i = 0; i < 300; ++i) {
            auto point = std::make_unique<Vector4D>(static_cast<float>(i), 0, 0, 1);
            points.push_back(point.get());
            nodes.push_back(index.add(std::move(point)));
        }
        if (lookUpFirst) {
            ASSERT_EQ(nodes[5], index.find(points[5]));
        }
        std::vector<bool> live(300, true);
        // Two rounds, each past half of the slots: the index compacts in between.
        for (const int step : {2, 3}) {
            for (int i = 0; i < 300; i += step) {
                if (live[i]) {
                    PointsIndex::Entry entry = index.release(nodes[i]);
                    ASSERT_EQ(nodes[i], entry.node.get()) << i;
                    ASSERT_EQ(points[i], entry.point.get()) << i;
                    live[i] = false;
                }
            }
        }
        Vector4D strangerPoint(0, 0, 0, 1);
        const ShapeNode stranger(&strangerPoint);
        EXPECT_FALSE(index.release(&stranger).node);
        std::size_t rank = 0;
        for (int i = 0; i < 300; ++i) {
            EXPECT_EQ(live[i] ? nodes[i] : nullptr, index.find(points[i])) << i;
            if (live[i]) {
                EXPECT_EQ(nodes[i], index.at(rank++)) << i;
            }
        }
        EXPECT_EQ(rank, index.size());
    }
}
