#pragma once

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <mutex>
#include <new>

// Blocks of one size for small objects that are made and freed by the hundred thousand
// (triangles, the nodes of indexed shapes), carved from chunks of 64 KiB: one allocation from the
// system per chunk instead of one per object, no header per block, and freeing a whole model puts
// its blocks on a list instead of leaving the system allocator a million small chunks to merge.
//
// A freed block goes on a free list (its first bytes hold the link) and is the first handed out
// again; a chunk is handed out block by block from its start, untouched until then. Once every
// block is back, the list is dropped and the chunks are handed out again from their starts: the
// list holds the blocks in the order they were freed (by a detail reduction, all over the model),
// and the objects of the next model would lie scattered in that order instead of side by side in
// the order they are made. Chunks are kept until the pool is destroyed: models are loaded, reduced
// and replaced in waves, and each wave reuses the memory of the one before; giving back a chunk as
// soon as it empties would need a count per chunk on every free and a way to take its blocks off
// the list. The peak of live blocks stays held, as the system allocator mostly does with small
// blocks anyway.
//
// Objects are made and destroyed on any thread: one lock around each allocation and release
// (uncontended, about 12 ns; a spinning flag would save half of that, a small part of what making
// or freeing a triangle costs).
//
// Built with the address sanitizer, free blocks and the untouched part of each chunk are poisoned,
// so that a use after delete or a second delete of a pooled object is reported (use-after-poison)
// as one of a block of the system allocator would be.
template <std::size_t Size, std::size_t Alignment> class BlockPool {
    static_assert(Alignment >= alignof(void*) && (Alignment & (Alignment - 1)) == 0);
    static_assert(Alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    // A free block holds the link to the next; a chunk starts with the link to the one made after it.
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        Chunk* next;
    };
    static constexpr std::size_t headerBytes = (sizeof(Chunk) + Alignment - 1) / Alignment * Alignment;

public:
    // Room for the free list's link at least, rounded up to the alignment.
    static constexpr std::size_t blockSize =
        ((Size < sizeof(void*) ? sizeof(void*) : Size) + Alignment - 1) / Alignment * Alignment;
    static constexpr std::size_t chunkBytes = 64 * 1024;
    static constexpr std::size_t blocksPerChunk = (chunkBytes - headerBytes) / blockSize;
    static_assert(blocksPerChunk > 0);

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    // Gives every chunk back, whether or not its blocks were returned.
    ~BlockPool() {
        while (oldest != nullptr) {
            Chunk* next = oldest->next;
            ::operator delete(oldest);
            oldest = next;
        }
    }

    // Whether a request of that many bytes is served by the pool (up to Size).
    static constexpr bool serves(std::size_t bytes) { return bytes <= Size; }

    // A block of blockSize bytes, aligned to Alignment.
    void* allocate() {
        std::lock_guard<std::mutex> lock(mutex);
        void* block = freeBlocks;
        if (block != nullptr) {
            ASAN_UNPOISON_MEMORY_REGION(block, blockSize);
            freeBlocks = freeBlocks->next;
        } else {
            if (fresh == freshEnd) {
                nextChunk();
            }
            block = fresh;
            fresh += blockSize;
            ASAN_UNPOISON_MEMORY_REGION(block, blockSize);
        }
        ++live;
        return block;
    }

    // Takes back a block that allocate() gave.
    void deallocate(void* block) {
        std::lock_guard<std::mutex> lock(mutex);
        freeBlocks = ::new (block) FreeBlock{freeBlocks};
        ASAN_POISON_MEMORY_REGION(block, blockSize);
        if (--live == 0) {
            startOver();
        }
    }

    // For class-level operator new and sized delete: bytes the pool serves come from it, any other
    // size (a derived class larger than Size) from the global allocator.
    void* allocate(std::size_t bytes) { return serves(bytes) ? allocate() : ::operator new(bytes); }
    void deallocate(void* block, std::size_t bytes) {
        if (serves(bytes)) {
            deallocate(block);
        } else {
            // Unsized: the sized global form is not declared where sized deallocation is off
            // (clang's default before version 19).
            ::operator delete(block);
        }
    }

    // Blocks handed out and not given back, and chunks held.
    std::size_t liveCount() const {
        std::lock_guard<std::mutex> lock(mutex);
        return live;
    }
    std::size_t chunkCount() const {
        std::lock_guard<std::mutex> lock(mutex);
        return chunkTotal;
    }

private:
    // Hands out the next chunk not handed out since the pool started over, or a new one.
    void nextChunk() {
        Chunk* chunk = notHandedOut;
        if (chunk != nullptr) {
            notHandedOut = chunk->next;
        } else {
            auto* memory = static_cast<std::byte*>(::operator new(chunkBytes));
            chunk = ::new (memory) Chunk{nullptr};
            (newest != nullptr ? newest->next : oldest) = chunk;
            newest = chunk;
            ++chunkTotal;
            ASAN_POISON_MEMORY_REGION(memory + headerBytes, chunkBytes - headerBytes);
        }
        fresh = reinterpret_cast<std::byte*>(chunk) + headerBytes;
        freshEnd = fresh + blocksPerChunk * blockSize;
    }

    // Every block is free (and poisoned): the chunks are handed out again from their starts.
    void startOver() {
        freeBlocks = nullptr;
        notHandedOut = oldest;
        fresh = nullptr;
        freshEnd = nullptr;
    }

    mutable std::mutex mutex;
    FreeBlock* freeBlocks = nullptr;
    // The part of the newest chunk not handed out yet.
    std::byte* fresh = nullptr;
    std::byte* freshEnd = nullptr;
    // The chunks in the order they were made.
    Chunk* oldest = nullptr;
    Chunk* newest = nullptr;
    // After starting over: the first chunk, in that order, not handed out again yet.
    Chunk* notHandedOut = nullptr;
    std::size_t chunkTotal = 0;
    std::size_t live = 0;
};

// The pool of blocks the size of T, for T's class-level operator new and sized delete. Never
// destroyed: an object held by a static may be freed after the pool would have been.
template <class T> BlockPool<sizeof(T), alignof(T)>& poolOf() {
    static auto* const pool = new BlockPool<sizeof(T), alignof(T)>;
    return *pool;
}
