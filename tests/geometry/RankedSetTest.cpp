#include "geometry/RankedSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using korvum::RankedSet;

TEST(RankedSet, SelectFindsTheNumberAtEachRankWhileNumbersGo) {
    // Sizes around the word of 64, a group of 32 words, and a second and third level of groups.
    for (std::size_t n : {1u, 2u, 63u, 64u, 65u, 128u, 1000u, 2048u, 2049u, 4097u, 32769u}) {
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

TEST(RankedSet, SelectFindsTheNumberAtEachRankInATreeFourLevelsDeep) {
    // Past 16 x 16 groups of 32 words of 64: a fourth level, with its last group nearly empty.
    constexpr std::size_t n = 64 * 32 * 16 * 16 + 100;
    RankedSet set(n);
    std::vector<bool> in(n, true);
    std::mt19937 generator(7);
    for (int round = 0; round < 4; ++round) {
        // Takes out runs and scattered numbers, then checks ranks all over against a plain count.
        const std::size_t runStart = generator() % n;
        for (std::size_t i = runStart; i < std::min(n, runStart + 5000); ++i) {
            set.erase(i);
            in[i] = false;
        }
        for (int k = 0; k < 20000; ++k) {
            const std::size_t i = generator() % n;
            set.erase(i);
            in[i] = false;
        }
        std::vector<std::size_t> present;
        for (std::size_t i = 0; i < n; ++i) {
            if (in[i]) {
                present.push_back(i);
            }
        }
        ASSERT_EQ(present.size(), set.size());
        for (std::size_t rank = 0; rank < present.size(); rank += 1 + generator() % 97) {
            ASSERT_EQ(present[rank], set.select(rank)) << "round " << round << " rank " << rank;
        }
        ASSERT_EQ(present.front(), set.select(0));
        ASSERT_EQ(present.back(), set.select(present.size() - 1));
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

TEST(RankedSet, SelectFindsEachNumberOfABlockWhateverItsBytesHold) {
    // Bytes full, empty, alternating and lone bits, in the first and in a later block.
    const uint64_t patterns[] = {~uint64_t{0},        uint64_t{1} << 63,   0x8000000000000001u,
                                 0xAAAAAAAAAAAAAAAAu, 0x00000000000000FFu, 0xFF00000000000000u,
                                 0x0123456789ABCDEFu, 0xF0F0F0F00F0F0F0Fu, 0x0000010000800000u};
    for (const uint64_t pattern : patterns) {
        for (const std::size_t block : {0u, 2u}) {
            RankedSet set(64 * (block + 1));
            std::vector<std::size_t> present;
            for (std::size_t i = 0; i < 64 * (block + 1); ++i) {
                if (i < 64 * block || ((pattern >> (i % 64)) & 1u) != 0) {
                    present.push_back(i);
                } else {
                    set.erase(i);
                }
            }
            ASSERT_EQ(present.size(), set.size());
            for (std::size_t rank = 0; rank < present.size(); ++rank) {
                ASSERT_EQ(present[rank], set.select(rank))
                    << std::hex << pattern << std::dec << " rank " << rank;
            }
        }
    }
}
