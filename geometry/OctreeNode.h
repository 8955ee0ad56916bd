#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/Vector4D.h"

namespace korvum {

// A node of the point octree: a key point, its value and eight children split by the key's
// coordinate planes. Child c = (x > key.x) + 2 (y > key.y) + 4 (z > key.z).
// A node owns its descendants, never the values.
template <class T> class OctreeNode {
public:
    OctreeNode(const Vector4D& key, const T& value) : key(key), value(value) {}
    OctreeNode(const OctreeNode&) = delete;
    OctreeNode& operator=(const OctreeNode&) = delete;
    virtual ~OctreeNode() { clear(); }

    static int childOf(const Vector4D& key, const Vector4D& p) {
        return (p.x > key.x ? 1 : 0) + (p.y > key.y ? 2 : 0) + (p.z > key.z ? 4 : 0);
    }

    // Replaces the value of the first node on the descent whose key equals p, or hangs a new node.
    virtual void add(const Vector4D& p, const T& v) {
        bool created = false;
        place(p, v, created);
    }

    // add() that tells which node holds the value now and whether it was created for p.
    OctreeNode* place(const Vector4D& p, const T& v, bool& created) {
        OctreeNode* node = findOrInsert(p, v, created);
        node->value = v;
        return node;
    }

    // The first node on the descent whose key equals p (its value untouched), or a new node (p, v).
    OctreeNode* findOrInsert(const Vector4D& p, const T& v, bool& created) {
        OctreeNode* node = this;
        while (!(node->key == p)) {
            std::unique_ptr<OctreeNode>& child = node->children[childOf(node->key, p)];
            if (!child) {
                child = std::make_unique<OctreeNode>(p, v);
                created = true;
                return child.get();
            }
            node = child.get();
        }
        created = false;
        return node;
    }

    // Keys are never removed.
    virtual bool remove(const Vector4D&) { return false; }

    // Destroys every descendant. Iterative, so that a degenerate (deep) tree cannot exhaust the stack.
    virtual void clear() {
        std::vector<std::unique_ptr<OctreeNode>> pending;
        for (auto& child : children) {
            if (child) {
                pending.push_back(std::move(child));
            }
        }
        while (!pending.empty()) {
            std::unique_ptr<OctreeNode> node = std::move(pending.back());
            pending.pop_back();
            for (auto& child : node->children) {
                if (child) {
                    pending.push_back(std::move(child));
                }
            }
        }
    }

    virtual bool get(const Vector4D& p, T& out) { return find(p, out); }
    virtual bool get(const Vector4D& p, T& out) const { return find(p, out); }

    // Appends the subtree's values in pre-order: this node, then children 0 to 7.
    virtual void getList(std::vector<T>& list) const {
        std::vector<const OctreeNode*> pending{this};
        while (!pending.empty()) {
            const OctreeNode* node = pending.back();
            pending.pop_back();
            list.push_back(node->value);
            for (int c = 7; c >= 0; --c) {
                if (node->children[c]) {
                    pending.push_back(node->children[c].get());
                }
            }
        }
    }

    const Vector4D& getKey() const { return key; }
    const T& getValue() const { return value; }
    T& getValue() { return value; }

    // Height of the subtree (1 for a leaf) and the sum of the depths of its nodes (this one at 1).
    void measure(int& height, double& depthSum, std::size_t& nodes) const {
        std::vector<std::pair<const OctreeNode*, int>> pending{{this, 1}};
        height = 0;
        depthSum = 0.0;
        nodes = 0;
        while (!pending.empty()) {
            const auto [node, depth] = pending.back();
            pending.pop_back();
            height = depth > height ? depth : height;
            depthSum += depth;
            ++nodes;
            for (const auto& child : node->children) {
                if (child) {
                    pending.emplace_back(child.get(), depth + 1);
                }
            }
        }
    }

private:
    bool find(const Vector4D& p, T& out) const {
        const OctreeNode* node = this;
        while (node != nullptr) {
            if (node->key == p) {
                out = node->value;
                return true;
            }
            node = node->children[childOf(node->key, p)].get();
        }
        return false;
    }

    Vector4D key;
    T value;
    std::unique_ptr<OctreeNode> children[8];
};

} // namespace korvum
