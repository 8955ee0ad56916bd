#include "geometry/FlatHashMap.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

using korvum::FlatHashMap;

namespace {
// Few distinct hashes: long probe runs that wrap around the end of the table.
struct CrowdedHash {
    uint64_t operator()(int key) const { return static_cast<uint64_t>(key % 7); }
};
struct IdentityHash {
    uint64_t operator()(int key) const { return static_cast<uint64_t>(key); }
};

template <class Hash> void matchReference(int keyRange, int operations) {
    FlatHashMap<int, int, Hash> map;
    std::unordered_map<int, int> reference;
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> key(0, keyRange);
    for (int i = 0; i < operations; ++i) {
        const int k = key(generator);
        if (generator() % 3 == 0) {
            ASSERT_EQ(reference.erase(k) == 1, map.erase(k)) << i;
        } else {
            map.assign(k, i);
            reference[k] = i;
        }
        ASSERT_EQ(reference.size(), map.size());
    }
    for (int k = 0; k <= keyRange; ++k) {
        const auto expected = reference.find(k);
        const int* found = map.find(k);
        ASSERT_EQ(expected != reference.end(), found != nullptr) << k;
        if (found != nullptr) {
            EXPECT_EQ(expected->second, *found);
        }
    }
}
} // namespace

TEST(FlatHashMap, MatchesAReferenceMapUnderInsertAndErase) {
    matchReference<IdentityHash>(5000, 40000);
    matchReference<CrowdedHash>(300, 5000);
}

TEST(FlatHashMap, ClearForgetsEverything) {
    FlatHashMap<int, int, IdentityHash> map;
    for (int i = 0; i < 100; ++i) {
        map.assign(i, i);
    }
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(nullptr, map.find(5));
    map.assign(5, 1);
    EXPECT_EQ(1, *map.find(5));
}
