#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

#include "foundation/Object.h"

namespace korvum {

// A fixed set of reusable objects. An element is free exactly when its `available` flag is
// true: acquire() takes the first free one, and whoever is done with it sets the flag back.
template <typename T, std::size_t N> class Pool {
    static_assert(std::is_base_of_v<Object, T>, "pooled elements carry the Object availability flag");

public:
    virtual ~Pool() = default;

    // The first free element, now taken; null when every element is handed out.
    T* acquire() {
        for (T& item : items) {
            if (item.available) {
                item.available = false;
                return &item;
            }
        }
        return nullptr;
    }

    std::array<T, N> items;
};

} // namespace korvum
