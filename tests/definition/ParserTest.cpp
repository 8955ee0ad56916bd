#include "definition/Parser.h"
#include "definition/Token.h"
#include "tests/support/CoutCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using korvum::Module;
using korvum::Parser;

namespace {

std::vector<std::string> topLevelNames(const Module& module) {
    std::vector<std::string> names;
    for (const auto& attribute : module.attributes) {
        names.push_back(attribute->name);
    }
    return names;
}

TEST(Parser, HasNoModuleBeforeTheFirstParse) {
    Parser parser;
    EXPECT_EQ(parser.getModule(), nullptr);
    CoutCapture capture;
    parser.dump();
    EXPECT_EQ(capture.text(), "");
    EXPECT_STREQ(parser.getInstanceClassName(), "Parser");
}

TEST(Parser, SecondParseAppendsToTheSameModule) {
    Parser parser;
    CoutCapture quiet;
    ASSERT_TRUE(parser.parse("<a>1</a>"));
    Module* first = parser.getModule();
    ASSERT_TRUE(parser.parse("<b>2</b>\n<c>3</c>"));
    EXPECT_EQ(parser.getModule(), first);
    EXPECT_EQ(topLevelNames(*first), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Parser, ModuleStaysAfterAFailedParse) {
    Parser parser;
    CoutCapture quiet;
    EXPECT_FALSE(parser.parse("<a>1</b>"));
    ASSERT_NE(parser.getModule(), nullptr);
    EXPECT_EQ(topLevelNames(*parser.getModule()), (std::vector<std::string>{"a"}));
}

TEST(Parser, DetachedModuleOutlivesTheParser) {
    std::unique_ptr<Module> kept;
    {
        Parser parser;
        CoutCapture quiet;
        ASSERT_TRUE(parser.parse("<View><Width>800</Width></View>"));
        kept = parser.detachModule();
        EXPECT_EQ(parser.getModule(), nullptr);
    }
    ASSERT_NE(kept, nullptr);
    kept->startAttributes();
    korvum::Token* view = kept->getNextAttribute("View");
    ASSERT_NE(view, nullptr);
    int32_t width = 0;
    view->startAttributes();
    EXPECT_TRUE(view->getNextAttributeValueInt("Width", width));
    EXPECT_EQ(width, 800);
}

TEST(Parser, ReleasedModuleIsDestroyedAndTheNextParseStartsEmpty) {
    const std::size_t before = Object::countInstances();
    Parser parser;
    CoutCapture quiet;
    ASSERT_TRUE(parser.parse("<a><b>1</b></a>"));
    EXPECT_EQ(Object::countInstances(), before + 4); // parser, module, a, b
    parser.releaseModule();
    EXPECT_EQ(parser.getModule(), nullptr);
    EXPECT_EQ(Object::countInstances(), before + 1);
    ASSERT_TRUE(parser.parse("<c>1</c>"));
    EXPECT_EQ(topLevelNames(*parser.getModule()), (std::vector<std::string>{"c"}));
}

TEST(Parser, DestructorDestroysTheWholeTree) {
    const std::size_t before = Object::countInstances();
    {
        Parser parser;
        CoutCapture quiet;
        EXPECT_FALSE(parser.parse("<a><b>1</b><c><d>2</d></c> x<e></e></a>"));
    }
    EXPECT_EQ(Object::countInstances(), before);
}

} // namespace
