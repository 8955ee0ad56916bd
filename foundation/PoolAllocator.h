#pragma once

#include <cstddef>
#include <new>

#include "foundation/BlockPool.h"

// A standard allocator that takes single objects from the block pool of their size and larger
// requests from the global allocator: for node-based containers (a list's nodes) made and freed
// by the hundred thousand. Stateless, so any two compare equal and a container's nodes may be
// freed by a copy of the allocator that made them.
template <class T> class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n == 1) {
            return static_cast<T*>(poolOf<T>().allocate());
        }
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (n == 1) {
            poolOf<T>().deallocate(p);
        } else {
            ::operator delete(p);
        }
    }

    template <class U> bool operator==(const PoolAllocator<U>&) const { return true; }
};
