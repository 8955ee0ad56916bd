#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/Platform.h"

namespace korvum {

// An open-addressing hash map (linear probing, power-of-two capacity) for small trivially
// copyable keys and values. Lookups touch one contiguous run of slots instead of following
// bucket chains, which matters for the large point and triangle tables of indexed shapes.
// Hash is a functor turning a key into 64 bits; the table spreads them with Fibonacci hashing.
// The table doubles when it would be more than three quarters full: the point tables of a
// large model are a good part of its memory, and runs stay short at that load.
template <class Key, class Value, class Hash> class FlatHashMap {
public:
    FlatHashMap() { rehash(16); }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

    Value* find(const Key& key) {
        const std::size_t slot = locate(key);
        return slots[slot].used ? &slots[slot].value : nullptr;
    }
    const Value* find(const Key& key) const { return const_cast<FlatHashMap*>(this)->find(key); }
    bool contains(const Key& key) const { return find(key) != nullptr; }
    // Asks the processor to start loading the slot where a lookup of key begins (a hint).
    void prefetch(const Key& key) const { Platform::prefetch(&slots[homeOf(key)]); }

    // Inserts or replaces the value of key.
    void assign(const Key& key, const Value& value) {
        if (4 * (count + 1) > 3 * slots.size()) {
            rehash(2 * slots.size());
        }
        Slot& slot = slots[locate(key)];
        if (!slot.used) {
            slot.used = true;
            slot.key = key;
            ++count;
        }
        slot.value = value;
    }

    // The value of key, inserted as Value{} when absent (inserted tells which): one probe for
    // what would take a find and then an assign.
    Value& findOrInsert(const Key& key, bool& inserted) {
        if (4 * (count + 1) > 3 * slots.size()) {
            rehash(2 * slots.size());
        }
        Slot& slot = slots[locate(key)];
        inserted = !slot.used;
        if (inserted) {
            slot.used = true;
            slot.key = key;
            slot.value = Value{};
            ++count;
        }
        return slot.value;
    }

    bool erase(const Key& key) {
        std::size_t hole = locate(key);
        if (!slots[hole].used) {
            return false;
        }
        // Backward-shift deletion: pull later entries of the probe run into the hole.
        for (std::size_t next = (hole + 1) & mask; slots[next].used; next = (next + 1) & mask) {
            const std::size_t home = homeOf(slots[next].key);
            const bool reachable =
                hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
            if (reachable) {
                slots[hole] = slots[next];
                hole = next;
            }
        }
        slots[hole].used = false;
        --count;
        return true;
    }

    void clear() {
        slots.clear();
        count = 0;
        rehash(16);
    }

    void reserve(std::size_t entries) {
        std::size_t capacity = slots.size();
        while (3 * capacity < 4 * entries) {
            capacity *= 2;
        }
        if (capacity != slots.size()) {
            rehash(capacity);
        }
    }

    // Calls f(key, value) for every entry, in no particular order.
    template <class F> void forEach(F&& f) const {
        for (const Slot& slot : slots) {
            if (slot.used) {
                f(slot.key, slot.value);
            }
        }
    }

private:
    struct Slot {
        Key key{};
        Value value{};
        bool used = false;
    };

    std::size_t homeOf(const Key& key) const {
        return static_cast<std::size_t>((Hash{}(key)*0x9E3779B97F4A7C15ull) >> shift);
    }

    // The slot holding key, or the empty slot where it would go.
    std::size_t locate(const Key& key) const {
        std::size_t slot = homeOf(key);
        while (slots[slot].used && !(slots[slot].key == key)) {
            slot = (slot + 1) & mask;
        }
        return slot;
    }

    void rehash(std::size_t capacity) {
        std::vector<Slot> old;
        old.swap(slots);
        slots.assign(capacity, Slot{});
        mask = capacity - 1;
        shift = 64;
        for (std::size_t c = capacity; c > 1; c /= 2) {
            --shift;
        }
        for (const Slot& slot : old) {
            if (slot.used) {
                Slot& target = slots[locate(slot.key)];
                target = slot;
            }
        }
    }

    std::vector<Slot> slots;
    std::size_t mask = 0;
    unsigned shift = 64;
    std::size_t count = 0;
};

// Hash of a pointer's address, for FlatHashMap.
struct PointerHash {
    template <class T> uint64_t operator()(T* pointer) const {
        return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
    }
};

} // namespace korvum
