#include "foundation/Object.h"
#include "tests/support/CoutCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Named : public Object {
    KORVUM_CLASS_NAME(Named)
};

TEST(Object, ConsecutiveIdentifiersAndCopiesGetNewOnes) {
    Object a;
    Object b;
    EXPECT_EQ(b.id, a.id + 1);
    a.verbose = true;
    a.available = false;
    Object c(a);
    EXPECT_EQ(c.id, b.id + 1);
    EXPECT_FALSE(c.verbose);
    EXPECT_TRUE(c.available);
}

TEST(Object, ListingShowsMostDerivedName) {
    Named n;
    Object* base = &n;
    EXPECT_STREQ(base->getInstanceClassName(), "Named");
    EXPECT_STREQ(Named::getClassName(), "Named");
    CoutCapture capture;
    Object::dumpInstances();
    EXPECT_NE(capture.text().find("Object ID: " + std::to_string(n.id) + " / instance of class: Named\n"),
              std::string::npos);
}

TEST(Object, RegistryForgetsDestroyedInstances) {
    std::size_t before = Object::countInstances();
    {
        Object a;
        EXPECT_EQ(Object::countInstances(), before + 1);
    }
    EXPECT_EQ(Object::countInstances(), before);
}

} // namespace
