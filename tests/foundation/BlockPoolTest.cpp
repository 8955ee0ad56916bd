#include "foundation/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <thread>
#include <vector>

namespace {

// Checks one pool type: block size, alignment, the sizes served, and that blocks handed out
// one after the other do not overlap.
template <std::size_t Size, std::size_t Alignment> void checkShape() {
    using Pool = BlockPool<Size, Alignment>;
    SCOPED_TRACE(testing::Message() << "Size " << Size << ", Alignment " << Alignment);
    EXPECT_GE(Pool::blockSize, Size);
    EXPECT_GE(Pool::blockSize, sizeof(void*));
    EXPECT_EQ(Pool::blockSize % Alignment, 0u);
    EXPECT_LT(Pool::blockSize, std::max(Size, sizeof(void*)) + Alignment);
    EXPECT_TRUE(Pool::serves(Size));
    EXPECT_TRUE(Pool::serves(1));
    EXPECT_FALSE(Pool::serves(Size + 1));

    Pool pool;
    std::vector<std::uintptr_t> blocks;
    for (int i = 0; i < 100; ++i) {
        void* block = pool.allocate();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % Alignment, 0u);
        std::memset(block, i, Size); // the whole block is the caller's
        blocks.push_back(reinterpret_cast<std::uintptr_t>(block));
    }
    std::sort(blocks.begin(), blocks.end());
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        EXPECT_GE(blocks[i] - blocks[i - 1], Pool::blockSize);
    }
    EXPECT_EQ(pool.liveCount(), 100u);
    for (const std::uintptr_t block : blocks) {
        pool.deallocate(reinterpret_cast<void*>(block));
    }
    EXPECT_EQ(pool.liveCount(), 0u);
}

TEST(BlockPool, BlocksAreAlignedLargeEnoughAndApartForEverySizeAndAlignment) {
    checkShape<1, 8>();
    checkShape<8, 8>();
    checkShape<24, 8>();
    checkShape<88, 8>();
    checkShape<112, 8>();
    checkShape<1, 16>();
    checkShape<24, 16>();
    checkShape<100, 16>();
}

TEST(BlockPool, TheLastFreedBlockIsTheFirstHandedOutAgain) {
    BlockPool<88, 8> pool;
    void* first = pool.allocate();
    void* second = pool.allocate();
    void* third = pool.allocate();
    pool.deallocate(first);
    pool.deallocate(third);
    EXPECT_EQ(pool.allocate(), third);
    EXPECT_EQ(pool.allocate(), first);
    EXPECT_NE(pool.allocate(), second); // a fresh one: second is still in use
    EXPECT_EQ(pool.liveCount(), 4u);
    EXPECT_EQ(pool.chunkCount(), 1u);
}

TEST(BlockPool, OnceEveryBlockIsBackTheyAreHandedOutInTheirFirstOrderAgain) {
    BlockPool<88, 8> pool;
    std::vector<void*> made;
    for (int i = 0; i < 10; ++i) {
        made.push_back(pool.allocate());
    }
    // Freed in another order, as a reduction frees triangles, the last one still in use...
    for (const int i : {3, 7, 0, 9, 5, 1, 8, 2, 6}) {
        pool.deallocate(made[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(pool.allocate(), made[6]); // the last freed first while a block is in use
    pool.deallocate(made[6]);
    pool.deallocate(made[4]);
    // ... then every block back: the next ones lie in the order they were first made.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pool.allocate(), made[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(pool.chunkCount(), 1u);
}

TEST(BlockPool, FreedChunksWorthOfBlocksAreReusedWithoutNewChunks) {
    using Pool = BlockPool<88, 8>;
    Pool pool;
    const std::size_t perChunk = Pool::blocksPerChunk;
    EXPECT_EQ(perChunk, (Pool::chunkBytes - sizeof(void*)) / Pool::blockSize);
    const std::size_t count = 3 * perChunk + 1;
    std::set<void*> handedOut;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i) {
        blocks.push_back(pool.allocate());
        handedOut.insert(blocks.back());
    }
    EXPECT_EQ(handedOut.size(), count);
    EXPECT_EQ(pool.chunkCount(), 4u);
    for (void* block : blocks) {
        pool.deallocate(block);
    }
    std::set<void*> again;
    for (std::size_t i = 0; i < count; ++i) {
        again.insert(pool.allocate());
    }
    EXPECT_EQ(again, handedOut);
    EXPECT_EQ(pool.chunkCount(), 4u);
    EXPECT_EQ(pool.liveCount(), count);
}

TEST(BlockPool, SizesNotServedGoToTheGlobalAllocator) {
    BlockPool<88, 8> pool;
    void* pooled = pool.allocate(88);
    pool.deallocate(pooled, 88);
    // Larger: not from the pool, so the freed block stays on its list.
    void* larger = pool.allocate(89);
    EXPECT_NE(larger, pooled);
    EXPECT_EQ(pool.liveCount(), 0u);
    std::memset(larger, 0x5a, 89);
    void* smaller = pool.allocate(40);
    EXPECT_EQ(smaller, pooled);
    EXPECT_EQ(pool.liveCount(), 1u);
    pool.deallocate(larger, 89);
    pool.deallocate(smaller, 40);
    EXPECT_EQ(pool.liveCount(), 0u);
    EXPECT_EQ(pool.chunkCount(), 1u);
}

TEST(BlockPool, ManyThreadsGetBlocksOfTheirOwnAndShareTheFreedOnes) {
    using Pool = BlockPool<88, 8>;
    Pool pool;
    constexpr int threads = 8;
    constexpr std::size_t batch = 500;
    constexpr int rounds = 40;
    // Each thread fills its blocks with its own byte and checks them before freeing: a block
    // handed to two threads at once would show the other's byte.
    std::vector<std::thread> workers;
    std::vector<int> faults(threads, 0);
    for (int w = 0; w < threads; ++w) {
        workers.emplace_back([&pool, &faults, w] {
            const auto mark = static_cast<unsigned char>(w + 1);
            std::vector<void*> mine;
            for (int round = 0; round < rounds; ++round) {
                for (std::size_t i = 0; i < batch; ++i) {
                    mine.push_back(pool.allocate());
                    std::memset(mine.back(), mark, Pool::blockSize);
                }
                std::this_thread::yield();
                for (void* block : mine) {
                    const auto* bytes = static_cast<const unsigned char*>(block);
                    faults[w] += std::count_if(bytes, bytes + Pool::blockSize,
                                               [mark](unsigned char b) { return b != mark; }) > 0;
                    pool.deallocate(block);
                }
                mine.clear();
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (int w = 0; w < threads; ++w) {
        EXPECT_EQ(faults[w], 0) << "thread " << w;
    }
    EXPECT_EQ(pool.liveCount(), 0u);
    // Never more than threads * batch blocks live at once: the freed ones were reused.
    const std::size_t perChunk = Pool::blocksPerChunk;
    EXPECT_LE(pool.chunkCount(), (threads * batch + perChunk - 1) / perChunk);
}

TEST(BlockPool, BlocksFreedOnAnotherThreadAreHandedOutAgain) {
    using Pool = BlockPool<88, 8>;
    Pool pool;
    std::vector<void*> blocks;
    std::thread maker([&] {
        for (int i = 0; i < 1000; ++i) {
            blocks.push_back(pool.allocate());
        }
    });
    maker.join();
    std::thread freer([&] {
        for (void* block : blocks) {
            pool.deallocate(block);
        }
    });
    freer.join();
    EXPECT_EQ(pool.liveCount(), 0u);
    std::set<void*> again;
    for (int i = 0; i < 1000; ++i) {
        again.insert(pool.allocate());
    }
    EXPECT_EQ(again, std::set<void*>(blocks.begin(), blocks.end()));
    EXPECT_EQ(pool.chunkCount(), (1000 + Pool::blocksPerChunk - 1) / Pool::blocksPerChunk);
}

} // namespace
