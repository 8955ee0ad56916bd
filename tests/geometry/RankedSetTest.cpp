#include "geometry/RankedSet.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using korvum::RankedSet;

TEST(RankedSet, SelectFindsTheNumberAtEachRankWhileNumbersGo) {
    // Sizes around the block of 64 and the Fenwick tree's powers of two.
    for (std::size_t n : {1u, 2u, 63u, 64u, 65u, 128u, 1000u, 4097u}) {
        RankedSet set(n);
        std::vector<std::size_t> present(n);
        for (std::size_t i = 0; i < n; ++i) {
            present[i] = i;
        }
        std::mt19937 generator(static_cast<unsigned>(n));
        while (!present.empty()) {
            ASSERT_EQ(present.size(), set.size()) << n;
            for (std::size_t rank = 0; rank < present.size(); rank += 1 + present.size() / 50) {
                ASSERT_EQ(present[rank], set.select(rank)) << n << " rank " << rank;
            }
            ASSERT_EQ(present.back(), set.select(present.size() - 1)) << n;
            const std::size_t gone = generator() % present.size();
            EXPECT_TRUE(set.contains(present[gone]));
            set.erase(present[gone]);
            EXPECT_FALSE(set.contains(present[gone]));
            present.erase(present.begin() + static_cast<std::ptrdiff_t>(gone));
        }
        EXPECT_EQ(0u, set.size());
    }
}

TEST(RankedSet, ErasingTwiceOrOutsideChangesNothing) {
    RankedSet set(10);
    set.erase(3);
    set.erase(3);
    set.erase(10);
    set.erase(1000);
    EXPECT_EQ(9u, set.size());
    EXPECT_EQ(4u, set.select(3));
    EXPECT_FALSE(set.contains(10));
    EXPECT_TRUE(RankedSet(0).size() == 0);
}
