#include "geometry/Octree.h"

#include <gtest/gtest.h>

#include <vector>

using korvum::Box;
using korvum::Octree;
using korvum::OctreeNode;

TEST(Octree, GetAndReplaceByValue) {
    Octree<int> tree;
    int out = -1;
    EXPECT_FALSE(tree.get(Vector4D(1, 2, 3, 1), out));
    tree.add(Vector4D(1, 2, 3, 1), 10);
    tree.add(Vector4D(4, 5, 6, 1), 20);
    tree.add(Vector4D(0, 0, 0, 1), 30);
    ASSERT_TRUE(tree.get(Vector4D(4, 5, 6, 1), out));
    EXPECT_EQ(20, out);
    ASSERT_TRUE(tree.get(Vector4D(1.00005f, 2, 3, 1), out)); // within the relative tolerance
    EXPECT_EQ(10, out);
    tree.add(Vector4D(4, 5, 6, 1), 21);
    ASSERT_TRUE(std::as_const(tree).get(Vector4D(4, 5, 6, 1), out));
    EXPECT_EQ(21, out);
    out = -1;
    EXPECT_FALSE(tree.get(Vector4D(4, 5, 7, 1), out));
    EXPECT_EQ(-1, out);
    ASSERT_TRUE(tree.get(Vector4D(0, 0, 0, 1), out));
    EXPECT_EQ(30, out);
}

TEST(Octree, ListInPreOrder) {
    Octree<int> tree;
    tree.add(Vector4D(0, 0, 0, 1), 1);    // root
    tree.add(Vector4D(1, 1, 1, 1), 2);    // child 7
    tree.add(Vector4D(-1, -1, -1, 1), 3); // child 0
    tree.add(Vector4D(2, 2, 2, 1), 4);    // below 2, child 7
    tree.add(Vector4D(1, -1, -1, 1), 5);  // child 1
    std::vector<int> list{99};
    tree.getList(list);
    EXPECT_EQ((std::vector<int>{1, 3, 5, 2, 4}), list);
    EXPECT_EQ(7, OctreeNode<int>::childOf(Vector4D(0, 0, 0, 1), Vector4D(1, 1, 1, 1)));
    EXPECT_EQ(0, OctreeNode<int>::childOf(Vector4D(0, 0, 0, 1), Vector4D(0, 0, 0, 1)));
}

TEST(Octree, UnsupportedOperationsChangeNothing) {
    Octree<int> tree;
    tree.add(Vector4D(0, 0, 0, 1), 1);
    EXPECT_FALSE(tree.remove(Vector4D(0, 0, 0, 1)));
    std::vector<int> list{42};
    tree.getList(list, Vector4D(0, 0, 0, 1), 10.0f);
    EXPECT_EQ(std::vector<int>{42}, list);
    tree.getList(list, Box(Vector4D(-1, -1, -1, 1), Vector4D(1, 1, 1, 1)));
    EXPECT_EQ(std::vector<int>{42}, list);
    int out = 0;
    EXPECT_TRUE(tree.get(Vector4D(0, 0, 0, 1), out));
}

TEST(Octree, DeepChainIsDestroyedWithoutRecursion) {
    // Points along the diagonal all descend into child 7: a chain as deep as the tree is large.
    auto tree = std::make_unique<Octree<int>>();
    for (int i = 0; i < 3000; ++i) {
        tree->add(Vector4D(static_cast<float>(i), static_cast<float>(i), static_cast<float>(i), 1), i);
    }
    std::vector<int> list;
    tree->getList(list);
    ASSERT_EQ(3000u, list.size());
    EXPECT_EQ(2999, list.back());
    tree.reset();
}
