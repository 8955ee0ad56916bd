#include "foundation/FactoryManager.h"
#include "foundation/IFactory.h"
#include "tests/foundation/FactoryProducts.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using korvum::FactoryManager;
using korvum::IFactory;

namespace {

std::unique_ptr<ISerializable> create(const std::string& className) {
    return std::unique_ptr<ISerializable>(FactoryManager::getInstance()->createObject(className));
}

std::unique_ptr<ISerializable> copy(const ISerializable& o) {
    return std::unique_ptr<ISerializable>(FactoryManager::getInstance()->createObject(o));
}

TEST(FactoryManager, FactoriesOfAnotherUnitAreRegisteredBeforeMain) {
    const auto gadget = create("Gadget");
    ASSERT_NE(gadget, nullptr);
    EXPECT_STREQ(gadget->getInstanceClassName(), "Gadget");
    const auto deluxe = create("GadgetDeluxe");
    ASSERT_NE(deluxe, nullptr);
    EXPECT_STREQ(deluxe->getInstanceClassName(), "GadgetDeluxe");
    EXPECT_NE(dynamic_cast<GadgetDeluxe*>(deluxe.get()), nullptr);
}

TEST(FactoryManager, UnknownClassNamesCreateNothing) {
    EXPECT_EQ(create("Triangle"), nullptr);
    EXPECT_EQ(create(""), nullptr);
    EXPECT_EQ(create("gadget"), nullptr);
}

TEST(FactoryManager, CopiesUseTheFactoryOfTheMostDerivedClass) {
    GadgetDeluxe source;
    source.value = 42;
    const ISerializable& asBase = source;
    const auto made = copy(asBase);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getInstanceClassName(), "GadgetDeluxe");
    const auto* copied = dynamic_cast<GadgetDeluxe*>(made.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value, 42);
    EXPECT_NE(copied->id, source.id);

    GadgetUnregistered unregistered;
    EXPECT_EQ(copy(unregistered), nullptr);
}

TEST(FactoryManager, ALaterRegistrationUnderOneNameReplacesTheEarlier) {
    // Class-wide like the real factories: the manager refers to them after the test.
    static IFactory first(
        "Replaced", [] { return static_cast<ISerializable*>(new Gadget(1)); }, nullptr);
    static IFactory second(
        "Replaced", [] { return static_cast<ISerializable*>(new Gadget(2)); }, nullptr);
    const auto made = create("Replaced");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<Gadget&>(*made).value, 2);
}

TEST(FactoryManager, FactoriesWithoutFunctionsReturnNull) {
    static IFactory empty("EmptyFactory", nullptr, nullptr);
    EXPECT_EQ(empty.create(), nullptr);
    EXPECT_EQ(create("EmptyFactory"), nullptr);
    Gadget gadget;
    EXPECT_EQ(empty.createCopy(gadget), nullptr);
    EXPECT_STREQ(empty.getInstanceClassName(), "IFactory");
}

TEST(FactoryManager, SavedObjectsAreRebuiltFromTheirClassNameLine) {
    GadgetDeluxe original;
    original.value = -17;
    std::stringstream stream;
    ASSERT_TRUE(original.save(stream));
    EXPECT_EQ(stream.str(), "GadgetDeluxe\n-17\n");

    std::string className;
    stream >> className;
    const auto rebuilt = create(className);
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_TRUE(rebuilt->load(stream));
    EXPECT_EQ(static_cast<Gadget&>(*rebuilt).value, -17);

    std::istringstream broken("GadgetDeluxe\nnot-a-number\n");
    broken >> className;
    EXPECT_FALSE(create(className)->load(broken));
}

TEST(FactoryManager, ReleaseAndEndServiceForgetTheFactoriesButKeepThem) {
    FactoryManager* manager = FactoryManager::getInstance();
    EXPECT_EQ(FactoryManager::getInstance(), manager);
    manager->releaseFactories();
    EXPECT_EQ(create("Gadget"), nullptr);
    manager->syndicateFactory("Gadget", &Gadget::factory);
    ASSERT_NE(create("Gadget"), nullptr);

    FactoryManager::endService();
    EXPECT_EQ(FactoryManager::singleton, nullptr);
    FactoryManager::endService();
    EXPECT_EQ(create("Gadget"), nullptr);
    // The factories themselves survive and can register again.
    FactoryManager::getInstance()->syndicateFactory("Gadget", &Gadget::factory);
    FactoryManager::getInstance()->syndicateFactory("GadgetDeluxe", &GadgetDeluxe::factory);
    EXPECT_NE(create("Gadget"), nullptr);
    EXPECT_NE(create("GadgetDeluxe"), nullptr);
}

TEST(ISerializable, BaseWritesTheClassNameLineAndReadsNothing) {
    ISerializable base;
    std::ostringstream out;
    EXPECT_TRUE(base.save(out));
    EXPECT_EQ(out.str(), "ISerializable\n");
    std::istringstream in("untouched");
    EXPECT_TRUE(base.load(in));
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "untouched");
    EXPECT_FALSE(base.isSerializable());
    EXPECT_STREQ(ISerializable::getClassName(), "ISerializable");
}

} // namespace
