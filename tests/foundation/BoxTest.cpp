#include "foundation/Box.h"

#include <gtest/gtest.h>

using korvum::Box;

namespace {

TEST(Box, CornersAreSortedPerComponent) {
    const Box box(Vector4D(1, 5, 0, 1), Vector4D(3, 2, 4, 1));
    EXPECT_TRUE(box.min == Vector4D(1, 2, 0, 1));
    EXPECT_TRUE(box.max == Vector4D(3, 5, 4, 1));
    EXPECT_EQ(box.min.y, 2);
    EXPECT_EQ(box.max.y, 5);
}

TEST(Box, ContainsItsBoundsAndIgnoresW) {
    const Box box(Vector4D(1, 5, 0, 1), Vector4D(3, 2, 4, 1));
    EXPECT_TRUE(box.isIn(Vector4D(3, 5, 4, 0)));
    EXPECT_TRUE(box.isIn(Vector4D(1, 2, 0, 100)));
    EXPECT_TRUE(box.isIn(Vector4D(2, 3, 1, 1)));
    EXPECT_FALSE(box.isIn(Vector4D(3.01f, 5, 4, 1)));
    EXPECT_FALSE(box.isIn(Vector4D(2, 1.99f, 1, 1)));
    EXPECT_FALSE(box.isIn(Vector4D(2, 3, -0.01f, 1)));
}

} // namespace
