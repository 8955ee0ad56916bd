#include "foundation/InstanceRegistry.h"
#include "foundation/Object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int32_t, Object*>> listing(const InstanceRegistry& registry) {
    std::vector<std::pair<int32_t, Object*>> entries;
    registry.forEach([&entries](int32_t id, Object* instance) { entries.emplace_back(id, instance); });
    return entries;
}

TEST(InstanceRegistry, ListsEveryEntryInIdentifierOrderAcrossChunksAndNegativeIdentifiers) {
    Object a;
    Object b;
    Object c;
    Object d;
    InstanceRegistry registry;
    // Inserted out of order, far apart, and one below zero (a hand-set identifier).
    EXPECT_TRUE(registry.insert(5000, &c));
    EXPECT_TRUE(registry.insert(3, &b));
    EXPECT_TRUE(registry.insert(-7, &a));
    EXPECT_TRUE(registry.insert(1 << 20, &d));
    const std::vector<std::pair<int32_t, Object*>> expected = {{-7, &a}, {3, &b}, {5000, &c}, {1 << 20, &d}};
    EXPECT_EQ(listing(registry), expected);
    EXPECT_EQ(registry.size(), 4u);
    EXPECT_EQ(registry.find(5000), &c);
    EXPECT_EQ(registry.find(-7), &a);
    EXPECT_EQ(registry.find(4), nullptr);
    EXPECT_EQ(registry.find(-8), nullptr);
    EXPECT_EQ(registry.find(1 << 30), nullptr);
}

TEST(InstanceRegistry, AnExistingEntryIsKeptAndMissingOnesAreIgnoredOnErase) {
    Object a;
    Object b;
    InstanceRegistry registry;
    EXPECT_TRUE(registry.insert(10, &a));
    EXPECT_FALSE(registry.insert(10, &b));
    EXPECT_TRUE(registry.insert(-1, &a));
    EXPECT_FALSE(registry.insert(-1, &b));
    EXPECT_EQ(registry.find(10), &a);
    EXPECT_EQ(registry.find(-1), &a);
    registry.erase(11);
    registry.erase(-2);
    registry.erase(123456);
    EXPECT_EQ(registry.size(), 2u);
    registry.erase(10);
    registry.erase(10);
    registry.erase(-1);
    EXPECT_EQ(registry.size(), 0u);
    EXPECT_TRUE(listing(registry).empty());
}

TEST(InstanceRegistry, EmptiedChunksAreFreedSoThatOnlyLiveIdentifiersHoldMemory) {
    Object instance;
    InstanceRegistry registry;
    // A long session: a few survivors among many identifiers that came and went.
    constexpr int32_t total = 200000;
    for (int32_t id = 0; id < total; ++id) {
        registry.insert(id, &instance);
    }
    const std::size_t full = registry.chunkCount();
    EXPECT_GT(full, 100u);
    for (int32_t id = 0; id < total; ++id) {
        if (id != 17 && id != total / 2 && id != total - 1) {
            registry.erase(id);
        }
    }
    EXPECT_EQ(registry.size(), 3u);
    EXPECT_EQ(registry.chunkCount(), 3u);
    const std::vector<std::pair<int32_t, Object*>> expected = {
        {17, &instance}, {total / 2, &instance}, {total - 1, &instance}};
    EXPECT_EQ(listing(registry), expected);
    registry.erase(17);
    registry.erase(total - 1);
    registry.erase(total / 2);
    EXPECT_EQ(registry.chunkCount(), 0u);
    // Filling again after everything went, below where the table started before.
    EXPECT_TRUE(registry.insert(total / 2, &instance));
    EXPECT_TRUE(registry.insert(2, &instance));
    EXPECT_EQ(registry.find(2), &instance);
    EXPECT_EQ(registry.chunkCount(), 2u);
    // The chunk of the last insertion emptied and made again.
    registry.erase(2);
    EXPECT_TRUE(registry.insert(3, &instance));
    EXPECT_EQ(registry.find(3), &instance);
    EXPECT_EQ(registry.find(2), nullptr);
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_EQ(registry.chunkCount(), 2u);
}

} // namespace
