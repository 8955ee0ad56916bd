#include "definition/Module.h"
#include "definition/Parser.h"
#include "definition/Token.h"
#include "tests/support/CoutCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using korvum::Module;
using korvum::Parser;
using korvum::Token;

namespace {

std::unique_ptr<Module> parsed(const std::string& text) {
    CoutCapture quiet;
    Parser parser;
    EXPECT_TRUE(parser.parse(text)) << text;
    return parser.detachModule();
}

// A module with one attribute "n" holding value.
std::unique_ptr<Module> withValue(const std::string& value) {
    return parsed("<n>" + value + "</n>");
}

TEST(AttributeLookup, CursorMovesPastEveryAttributeLookedAt) {
    auto module = parsed("<a>1</a><b>2</b>");
    module->startAttributes();
    Token* b = module->getNextAttribute("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value, "2");
    EXPECT_EQ(module->getNextAttribute("a"), nullptr);
    module->startAttributes();
    Token* a = module->getNextAttribute("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value, "1");
}

TEST(AttributeLookup, FindTakesTheFirstOfANameAndLeavesTheCursorAlone) {
    auto module = parsed("<a>1</a><b><port>80</port></b><a>2</a><c></c>");
    module->startAttributes();
    ASSERT_NE(module->getNextAttribute("b"), nullptr);
    ASSERT_NE(module->find("a"), nullptr);
    EXPECT_EQ(module->find("a")->value, "1");
    EXPECT_TRUE(module->has("c"));
    EXPECT_FALSE(module->has("port")); // only direct attributes
    EXPECT_EQ(module->find("b")->readInt("port", 0), 80);
    EXPECT_EQ(module->findString("c"), std::optional<std::string>(""));
    EXPECT_EQ(module->findString("d"), std::nullopt);
    EXPECT_EQ(module->readString("d", "none"), "none");
    EXPECT_EQ(module->readString("a", "none"), "1");
    // The cursor is still after "b".
    ASSERT_NE(module->getNextAttribute("a"), nullptr);
    EXPECT_EQ(module->getNextAttribute("a"), nullptr);
}

TEST(AttributeLookup, RepeatedLookupsWalkRepeatedElements) {
    auto module = parsed("<g>1</g><h>2</h><g>3</g>");
    module->startAttributes();
    std::vector<std::string> values;
    while (Token* g = module->getNextAttribute("g")) {
        values.push_back(g->value);
    }
    EXPECT_EQ(values, (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(module->getNextAttribute("g"), nullptr);
}

TEST(AttributeLookup, NamesCompareExactly) {
    auto module = parsed("<Width>1</Width>");
    for (const char* other : {"width", "Widt", "Width ", ""}) {
        SCOPED_TRACE(other);
        module->startAttributes();
        EXPECT_EQ(module->getNextAttribute(other), nullptr);
    }
}

TEST(AttributeLookup, FirstLookupWithoutStartBeginsAtTheFirstAttribute) {
    auto module = parsed("<a>1</a><b>2</b>");
    Token* b = module->getNextAttribute("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value, "2");
}

TEST(AttributeLookup, NothingIsFoundAfterRelease) {
    const std::size_t before = Object::countInstances();
    auto module = parsed("<a><c>1</c></a><b>2</b>");
    EXPECT_EQ(Object::countInstances(), before + 4);
    module->startAttributes();
    module->releaseAttributes();
    EXPECT_EQ(Object::countInstances(), before + 1);
    EXPECT_TRUE(module->attributes.empty());
    EXPECT_EQ(module->getNextAttribute("a"), nullptr);
    module->startAttributes();
    EXPECT_EQ(module->getNextAttribute("a"), nullptr);
}

TEST(AttributeLookup, ValueAndStringLookups) {
    auto module = parsed("<file> a b </file>");
    module->startAttributes();
    const std::string* value = module->getNextAttributeValue("file");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value, &module->attributes[0]->value);
    module->startAttributes();
    EXPECT_EQ(module->getNextAttributeValue("other"), nullptr);

    std::string out = "unchanged";
    module->startAttributes();
    EXPECT_FALSE(module->getNextAttributeValueString("other", out));
    EXPECT_EQ(out, "unchanged");
    module->startAttributes();
    EXPECT_TRUE(module->getNextAttributeValueString("file", out));
    EXPECT_EQ(out, " a b ");
}

TEST(AttributeLookup, ElementWithChildrenHasAnEmptyValue) {
    auto module = parsed("<View><Width>640</Width></View>");
    module->startAttributes();
    Token* view = module->getNextAttribute("View");
    ASSERT_NE(view, nullptr);
    int32_t width = 0;
    view->startAttributes();
    EXPECT_TRUE(view->getNextAttributeValueInt("Width", width));
    EXPECT_EQ(width, 640);
    int32_t parentAsNumber = 5;
    module->startAttributes();
    EXPECT_FALSE(module->getNextAttributeValueInt("View", parentAsNumber));
    EXPECT_EQ(parentAsNumber, 0);
}

struct IntCase {
    std::string value;
    bool converts;
    int32_t result;
};

TEST(NumberConversion, Integers) {
    const std::vector<IntCase> cases = {
        {" 42 ", true, 42},
        {"4x", true, 4},
        {"x4", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"-17", true, -17},
        {"+5", true, 5},
        {"\n\t 7\n", true, 7},
        {"\r\v\f8", true, 8},
        {"0x10", true, 0},
        {"3.9", true, 3},
        {"007", true, 7},
        {"- 5", false, 0},
        {"+-5", false, 0},
        {"--5", false, 0},
        {"2147483647", true, std::numeric_limits<int32_t>::max()},
        {"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE("value \"" + c.value + "\"");
        auto module = withValue(c.value);
        int32_t out = 12345;
        module->startAttributes();
        EXPECT_EQ(module->getNextAttributeValueInt("n", out), c.converts);
        EXPECT_EQ(out, c.result);
        EXPECT_EQ(module->findInt("n"), c.converts ? std::optional<int32_t>(c.result) : std::nullopt);
        EXPECT_EQ(module->readInt("n", -9), c.converts ? c.result : -9);
    }
}

struct RealCase {
    std::string value;
    bool converts;
    double result;
};

const std::vector<RealCase> realCasesForBoth = {
    {"1.5", true, 1.5},  {" -2.25e2 ", true, -225.0}, {"+0.125", true, 0.125}, {"4x", true, 4.0},
    {".5", true, 0.5},   {"5.", true, 5.0},           {"2E3", true, 2000.0},   {"1e-2", true, 0.01},
    {"1e", true, 1.0},   {"1e+", true, 1.0},          {"7.5.3", true, 7.5},    {"3,5", true, 3.0},
    {"0x10", true, 0.0}, {"\t\n-0", true, 0.0},       {"", false, 0.0},        {"abc", false, 0.0},
    {".", false, 0.0},   {"-.e1", false, 0.0},        {"e5", false, 0.0},      {"inf", false, 0.0},
    {"nan", false, 0.0}, {"+-1", false, 0.0},
};

TEST(NumberConversion, Floats) {
    std::vector<RealCase> cases = realCasesForBoth;
    cases.push_back({"1e39", false, 0.0});
    cases.push_back({"-1e39", false, 0.0});
    cases.push_back({"3.4e38", true, 3.4e38f});
    for (const RealCase& c : cases) {
        SCOPED_TRACE("value \"" + c.value + "\"");
        auto module = withValue(c.value);
        float out = 99.0f;
        module->startAttributes();
        EXPECT_EQ(module->getNextAttributeValueFloat("n", out), c.converts);
        EXPECT_FLOAT_EQ(out, static_cast<float>(c.result));
        EXPECT_EQ(module->findFloat("n").has_value(), c.converts);
        EXPECT_FLOAT_EQ(module->readFloat("n", -9.0f), c.converts ? static_cast<float>(c.result) : -9.0f);
    }
}

TEST(NumberConversion, Doubles) {
    std::vector<RealCase> cases = realCasesForBoth;
    cases.push_back({"1e39", true, 1e39});
    cases.push_back({"0.1", true, 0.1});
    cases.push_back({"1e309", false, 0.0});
    for (const RealCase& c : cases) {
        SCOPED_TRACE("value \"" + c.value + "\"");
        auto module = withValue(c.value);
        double out = 99.0;
        module->startAttributes();
        EXPECT_EQ(module->getNextAttributeValueDouble("n", out), c.converts);
        EXPECT_DOUBLE_EQ(out, c.result);
    }
}

TEST(NumberConversion, AbsentAttributeLeavesTheTargetAlone) {
    auto module = withValue("1");
    int32_t i = 11;
    float f = 2.5f;
    double d = 3.5;
    module->startAttributes();
    EXPECT_FALSE(module->getNextAttributeValueInt("absent", i));
    module->startAttributes();
    EXPECT_FALSE(module->getNextAttributeValueFloat("absent", f));
    module->startAttributes();
    EXPECT_FALSE(module->getNextAttributeValueDouble("absent", d));
    EXPECT_EQ(i, 11);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(d, 3.5);
}

} // namespace
