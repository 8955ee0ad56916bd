#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "foundation/Box.h"
#include "foundation/Vector4D.h"
#include "geometry/OctreeNode.h"

namespace korvum {

// Values keyed by point, found by descending from the root and comparing with Vector4D equality.
// The tree is never rebalanced: its shape follows the insertion order. It owns its nodes, not the values.
template <class T>
class Octree {
public:
    Octree() = default;
    Octree(const Octree&) = delete;
    Octree& operator=(const Octree&) = delete;
    virtual ~Octree() = default;

    virtual void add(const Vector4D& p, const T& v) {
        if (root) {
            root->add(p, v);
        } else {
            root = std::make_unique<OctreeNode<T>>(p, v);
        }
    }

    // Keys are never removed.
    virtual bool remove(const Vector4D&) { return false; }

    // Replaces the list's content by every value, in pre-order.
    virtual void getList(std::vector<T>& list) const {
        list.clear();
        if (root) {
            root->getList(list);
        }
    }

    virtual bool get(const Vector4D& p, T& out) { return root && root->get(p, out); }
    virtual bool get(const Vector4D& p, T& out) const { return root && std::as_const(*root).get(p, out); }

    // Region queries are not supported: the list is left as it is.
    virtual void getList(std::vector<T>& list, const Vector4D& center, float radius) const {
        const Vector4D extent(radius, radius, radius, 0.0f);
        getList(list, Box(center - extent, center + extent));
    }
    virtual void getList(std::vector<T>&, const Box&) const {}

    void clear() { root.reset(); }
    bool isEmpty() const { return !root; }

private:
    std::unique_ptr<OctreeNode<T>> root;
};

} // namespace korvum
