#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/Box.h"
#include "foundation/Vector4D.h"
#include "geometry/FlatHashMap.h"
#include "geometry/OctreeNode.h"

namespace korvum {

// Values keyed by point, found by descending from the root and comparing with Vector4D equality.
// The tree is never rebalanced: its shape follows the insertion order. It owns its nodes, not the values.
//
// A table of the exact bit patterns of the keys short-cuts the descent: a point bit-for-bit equal to
// a key follows the same path as that key did when it was inserted, where no earlier node equalled
// it, so the descent would end at that key's node anyway. Only points without an identical key
// descend (which matters when the insertion order makes the tree deep).
template <class T> class Octree {
public:
    Octree() = default;
    Octree(const Octree&) = delete;
    Octree& operator=(const Octree&) = delete;
    virtual ~Octree() = default;

    virtual void add(const Vector4D& p, const T& v) {
        bool created = true;
        OctreeNode<T>* node = nullptr;
        if (root) {
            node = root->place(p, v, created);
        } else {
            root = std::make_unique<OctreeNode<T>>(p, v);
            node = root.get();
        }
        if (created) {
            exactKeys.assign(bitsOf(p), node);
        }
    }

    // In one descent, the value of the key equal to p, or of a new key p with value T{}
    // (created tells which); the caller may assign to it.
    T& findOrAdd(const Vector4D& p, bool& created) {
        const KeyBits bits = bitsOf(p);
        if (OctreeNode<T>* const* exact = exactKeys.find(bits)) {
            created = false;
            return (*exact)->getValue();
        }
        OctreeNode<T>* node = nullptr;
        if (root) {
            node = root->findOrInsert(p, T{}, created);
        } else {
            root = std::make_unique<OctreeNode<T>>(p, T{});
            node = root.get();
            created = true;
        }
        if (created) {
            exactKeys.assign(bits, node);
        }
        return node->getValue();
    }

    void reserve(std::size_t keys) { exactKeys.reserve(keys); }

    // Keys are never removed.
    virtual bool remove(const Vector4D&) { return false; }

    // Replaces the list's content by every value, in pre-order.
    virtual void getList(std::vector<T>& list) const {
        list.clear();
        if (root) {
            root->getList(list);
        }
    }

    virtual bool get(const Vector4D& p, T& out) { return std::as_const(*this).get(p, out); }
    virtual bool get(const Vector4D& p, T& out) const {
        if (OctreeNode<T>* const* exact = exactKeys.find(bitsOf(p))) {
            out = (*exact)->getValue();
            return true;
        }
        return root && std::as_const(*root).get(p, out);
    }

    // Region queries are not supported: the list is left as it is.
    virtual void getList(std::vector<T>& list, const Vector4D& center, float radius) const {
        const Vector4D extent(radius, radius, radius, 0.0f);
        getList(list, Box(center - extent, center + extent));
    }
    virtual void getList(std::vector<T>&, const Box&) const {}

    void clear() {
        root.reset();
        exactKeys.clear();
    }
    bool isEmpty() const { return !root; }

    // Height (0 when empty) and mean depth of the nodes, the root at depth 1.
    void measure(int& height, double& meanDepth) const {
        height = 0;
        meanDepth = 0.0;
        if (root) {
            double depthSum = 0.0;
            std::size_t nodes = 0;
            root->measure(height, depthSum, nodes);
            meanDepth = depthSum / static_cast<double>(nodes);
        }
    }

private:
    struct KeyBits {
        uint32_t c[4];
        bool operator==(const KeyBits&) const = default;
    };
    struct KeyBitsHash {
        uint64_t operator()(const KeyBits& k) const {
            return ((static_cast<uint64_t>(k.c[0]) << 32) | k.c[1]) ^
                   (((static_cast<uint64_t>(k.c[2]) << 32) | k.c[3]) * 0xC2B2AE3D27D4EB4Full);
        }
    };
    static KeyBits bitsOf(const Vector4D& p) {
        return KeyBits{{std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y),
                        std::bit_cast<uint32_t>(p.z), std::bit_cast<uint32_t>(p.w)}};
    }

    std::unique_ptr<OctreeNode<T>> root;
    FlatHashMap<KeyBits, OctreeNode<T>*, KeyBitsHash> exactKeys;
};

} // namespace korvum
