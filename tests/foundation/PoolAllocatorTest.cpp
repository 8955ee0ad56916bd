#include "foundation/PoolAllocator.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <numeric>
#include <vector>

#include "foundation/Vector4D.h"

namespace {

using PooledList = std::list<int*, PoolAllocator<int*>>;

TEST(PoolAllocator, AListNodeFreedIsTheNextOneMade) {
    // Kept so that the pool of the nodes is never empty here (an empty pool starts over).
    PooledList kept{nullptr};
    PooledList list{nullptr, nullptr};
    int* const marker = reinterpret_cast<int*>(&kept);
    const void* freed = &list.front();
    list.pop_front();
    list.push_back(marker);
    EXPECT_EQ(static_cast<const void*>(&list.back()), freed);
    EXPECT_EQ(list.back(), marker);
}

TEST(PoolAllocator, ListsKeepTheirOrderThroughInsertsErasesAndSplices) {
    std::vector<int> values(500);
    std::iota(values.begin(), values.end(), 0);
    PooledList first;
    PooledList second;
    for (int& v : values) {
        (v % 2 == 0 ? first : second).push_back(&v);
    }
    // Every third node of the first list goes; the second list moves to the end of the first.
    int position = 0;
    for (auto it = first.begin(); it != first.end(); ++position) {
        it = position % 3 == 0 ? first.erase(it) : std::next(it);
    }
    first.splice(first.end(), second);
    EXPECT_TRUE(second.empty());
    std::vector<int> expected;
    for (int v = 0, even = 0; v < 500; v += 2, ++even) {
        if (even % 3 != 0) {
            expected.push_back(v);
        }
    }
    for (int v = 1; v < 500; v += 2) {
        expected.push_back(v);
    }
    std::vector<int> seen;
    for (const int* v : first) {
        seen.push_back(*v);
    }
    EXPECT_EQ(seen, expected);
}

TEST(PoolAllocator, ManyObjectsAtOnceComeFromTheGlobalAllocator) {
    PoolAllocator<double> allocator;
    double* many = allocator.allocate(1000);
    for (int i = 0; i < 1000; ++i) {
        many[i] = i; // the whole run is the caller's
    }
    EXPECT_EQ(many[999], 999.0);
    allocator.deallocate(many, 1000);
    EXPECT_THROW(static_cast<void>(allocator.allocate(static_cast<std::size_t>(-1) / 4)),
                 std::bad_array_new_length);
    EXPECT_TRUE(PoolAllocator<double>() == PoolAllocator<int*>());
}

TEST(PooledVector4D, AFreedVectorIsTheNextOneMadeAndArraysStillWork) {
    const auto kept = std::make_unique<Vector4D>(1, 2, 3, 1);
    auto* first = new Vector4D(4, 5, 6, 1);
    const void* freed = first;
    delete first;
    const auto again = std::make_unique<Vector4D>(7, 8, 9, 1);
    EXPECT_EQ(static_cast<const void*>(again.get()), freed);
    EXPECT_EQ(*again, Vector4D(7, 8, 9, 1));
    EXPECT_EQ(*kept, Vector4D(1, 2, 3, 1));
    // Arrays are not the pool's.
    auto* row = new Vector4D[3]{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    EXPECT_EQ(row[2], Vector4D::axisZ);
    delete[] row;
}

#if defined(__SANITIZE_ADDRESS__)
TEST(PooledVector4DDeathTest, UseAfterDeleteAndSecondDeleteAreReported) {
    EXPECT_DEATH(
        {
            Vector4D* volatile freed = new Vector4D(1, 2, 3, 1);
            delete freed;
            volatile float x = freed->x;
            (void)x;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            Vector4D* volatile freed = new Vector4D(1, 2, 3, 1);
            delete freed;
            delete freed;
        },
        "use-after-poison");
}
#endif

} // namespace
