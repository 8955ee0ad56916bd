#include "foundation/Object.h"
#include "tests/support/CoutCapture.h"

#include <gtest/gtest.h>

// Built on its own: no static object of the other foundation tests is registered here.
TEST(ObjectRegistry, EmptyRegistryListsNothingAndCountsZero) {
    ASSERT_EQ(Object::countInstances(), 0u);
    CoutCapture capture;
    Object::dumpInstances();
    EXPECT_EQ(capture.text(), "");
    Object::dumpSizeInstances();
    EXPECT_EQ(capture.text(), "Count of initialized Objects: 0\n");
    capture.clear();
    {
        Object one;
        Object::dumpSizeInstances();
        Object::dumpInstances();
        EXPECT_EQ(capture.text(), "Count of initialized Objects: 1\nObject ID: " + std::to_string(one.id) +
                                      " / instance of class: Object\n");
    }
    capture.clear();
    Object::dumpInstances();
    EXPECT_EQ(capture.text(), "");
}
