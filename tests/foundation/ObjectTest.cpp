#include "foundation/Object.h"
#include "tests/support/CoutCapture.h"

#include <gtest/gtest.h>

#include <memory>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

bool listed(const std::string& listing, int32_t id, const char* className) {
    return listing.find("Object ID: " + std::to_string(id) + " / instance of class: " + className + "\n") !=
           std::string::npos;
}

TEST(Object, AssignmentKeepsIdentifierAndFlags) {
    Object a;
    Object b;
    a.verbose = true;
    a.available = false;
    const int32_t bId = b.id;
    b = a;
    EXPECT_EQ(b.id, bId);
    EXPECT_FALSE(b.verbose);
    EXPECT_TRUE(b.available);
}

TEST(Object, IdentifyGivesAFreshIdentifierAndTheEntryFollowsIt) {
    const std::size_t before = Object::countInstances();
    {
        Named a;
        const int32_t first = a.id;
        a.identify();
        EXPECT_GT(a.id, first);
        Object b;
        EXPECT_EQ(b.id, a.id + 1);
        CoutCapture capture;
        Object::dumpInstances();
        EXPECT_FALSE(listed(capture.text(), first, "Named"));
        EXPECT_TRUE(listed(capture.text(), a.id, "Named"));
    }
    // No entry of a destroyed instance is left behind.
    EXPECT_EQ(Object::countInstances(), before);
}

TEST(Object, AddInstanceKeepsAnExistingEntryAndRemoveToleratesMissingOnes) {
    Named n;
    Object other;
    const std::size_t count = Object::countInstances();
    Object::removeInstance(&n);
    Object::removeInstance(&n);
    EXPECT_EQ(Object::countInstances(), count - 1);

    // Registered again through its Object part: still listed with its most derived name.
    Object* base = &n;
    Object::addInstance(base);
    const int32_t otherId = other.id;
    other.id = n.id;
    Object::addInstance(&other);
    other.id = otherId;
    EXPECT_EQ(Object::countInstances(), count);
    CoutCapture capture;
    Object::dumpInstances();
    EXPECT_TRUE(listed(capture.text(), n.id, "Named"));
}

TEST(Object, ListingIsInIdentifierOrder) {
    Named first;
    Object second;
    Named third;
    CoutCapture capture;
    Object::dumpInstances();
    const std::string text = capture.text();
    const auto a = text.find("Object ID: " + std::to_string(first.id) + " ");
    const auto b = text.find("Object ID: " + std::to_string(second.id) + " ");
    const auto c = text.find("Object ID: " + std::to_string(third.id) + " ");
    ASSERT_NE(c, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

TEST(Object, CountAndDumpTexts) {
    Object o;
    CoutCapture capture;
    Object::dumpSizeInstances();
    EXPECT_EQ(capture.text(),
              "Count of initialized Objects: " + std::to_string(Object::countInstances()) + "\n");
    capture.clear();
    o.dump();
    std::ostringstream address;
    address << static_cast<const void*>(&o);
    EXPECT_EQ(capture.text(), "Object address: " + address.str() + "\n");
    EXPECT_STREQ(Object::getClassName(), "Object");
    EXPECT_STREQ(o.getInstanceClassName(), "Object");
}

TEST(Object, ConstructionOnSeveralThreadsGivesUniqueIdentifiers) {
    const std::size_t before = Object::countInstances();
    constexpr int threadCount = 8;
    constexpr int perThread = 2000;
    std::vector<std::vector<int32_t>> ids(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&ids, t] {
            std::vector<std::unique_ptr<Object>> made;
            for (int i = 0; i < perThread; ++i) {
                made.push_back(std::make_unique<Named>());
                ids[t].push_back(made.back()->id);
                if (i % 3 == 0) {
                    made.erase(made.begin());
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<int32_t> unique;
    for (const auto& list : ids) {
        unique.insert(list.begin(), list.end());
    }
    EXPECT_EQ(unique.size(), static_cast<std::size_t>(threadCount * perThread));
    EXPECT_EQ(Object::countInstances(), before);
}

} // namespace
