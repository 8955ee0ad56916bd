#include "definition/Interpreter.h"
#include "definition/Token.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvum::Interpreter;
using korvum::Module;

namespace {

std::vector<std::string> topLevelNames(const Interpreter& interpreter) {
    std::vector<std::string> names;
    if (interpreter.getParser() != nullptr && interpreter.getParser()->getModule() != nullptr) {
        for (const auto& attribute : interpreter.getParser()->getModule()->attributes) {
            names.push_back(attribute->name);
        }
    }
    return names;
}

// Collects the values of every top-level "item" after the base parse.
class ItemCollector : public Interpreter {
    KORVUM_CLASS_NAME(ItemCollector)

    bool execute() override {
        if (!Interpreter::execute()) {
            return false;
        }
        Module* module = getParser()->getModule();
        module->startAttributes();
        while (korvum::Token* item = module->getNextAttribute("item")) {
            items.push_back(item->value);
        }
        return true;
    }

    std::vector<std::string> items;
};

TEST(Interpreter, NothingToParseFailsQuietly) {
    Interpreter interpreter;
    CoutCapture capture;
    EXPECT_FALSE(interpreter.parse());
    EXPECT_FALSE(interpreter.execute());
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(interpreter.getParser(), nullptr);
}

TEST(Interpreter, ParsesTheSourceText) {
    Interpreter interpreter;
    interpreter.setSource("<a>1</a><b>2</b>");
    CoutCapture capture;
    EXPECT_TRUE(interpreter.execute());
    EXPECT_EQ(topLevelNames(interpreter), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(capture.text(), "[Information] tag being parsed: a\n[Information] tag being parsed: b\n");
}

TEST(Interpreter, FileTakesPrecedenceOverTheSource) {
    TemporaryDirectory directory;
    const std::string file = directory.write("config.def", "<fromFile>1</fromFile>\n");
    Interpreter interpreter;
    interpreter.setSource("<fromSource>1</fromSource>");
    interpreter.setFileName(file);
    CoutCapture quiet;
    EXPECT_TRUE(interpreter.parse());
    EXPECT_EQ(topLevelNames(interpreter), (std::vector<std::string>{"fromFile"}));
}

TEST(Interpreter, MissingFileFailsQuietlyAndDropsTheSource) {
    TemporaryDirectory directory;
    Interpreter interpreter;
    interpreter.setSource("<fromSource>1</fromSource>");
    interpreter.setFileName(directory.path().string() + "/absent.def");
    CoutCapture capture;
    EXPECT_FALSE(interpreter.parse());
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(interpreter.getParser(), nullptr);
    // The source was replaced by the (missing) file's text, so it is gone for good.
    interpreter.setFileName("");
    EXPECT_FALSE(interpreter.parse());
}

TEST(Interpreter, WindowsLineEndsParseLikeLineFeeds) {
    const std::string lines[] = {"<View>", "  <Width>800</Width>", "  <Title>two", "  lines</Title>",
                                 "</View>"};
    std::string unix;
    std::string windows;
    for (const std::string& line : lines) {
        unix += line + "\n";
        windows += line + "\r\n";
    }
    TemporaryDirectory directory;
    std::string dumps[2];
    const std::string files[2] = {directory.write("unix.def", unix), directory.write("windows.def", windows)};
    for (int i = 0; i < 2; ++i) {
        Interpreter interpreter;
        interpreter.setFileName(files[i]);
        CoutCapture capture;
        ASSERT_TRUE(interpreter.parse()) << files[i];
        interpreter.getParser()->dump();
        dumps[i] = capture.text();
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_NE(dumps[1].find("<Title>two\n  lines\n"), std::string::npos);
    EXPECT_EQ(dumps[1].find('\r'), std::string::npos);
}

TEST(Interpreter, FileWithoutFinalLineEndParses) {
    TemporaryDirectory directory;
    Interpreter interpreter;
    interpreter.setFileName(directory.write("short.def", "<a>1</a>"));
    CoutCapture quiet;
    EXPECT_TRUE(interpreter.parse());
}

TEST(Interpreter, SyntaxErrorFailsWithTheParserMessage) {
    Interpreter interpreter;
    interpreter.setSource("<a>1</A>");
    CoutCapture capture;
    EXPECT_FALSE(interpreter.execute());
    EXPECT_EQ(capture.text(), "[Information] tag being parsed: a\n[ERROR] end name is wrong: A\n");
    EXPECT_NE(interpreter.getParser(), nullptr);
}

TEST(Interpreter, EachParseUsesAFreshParser) {
    const std::size_t before = Object::countInstances();
    {
        Interpreter interpreter;
        CoutCapture quiet;
        interpreter.setSource("<a>1</a>");
        ASSERT_TRUE(interpreter.parse());
        interpreter.setSource("<b>1</b>");
        ASSERT_TRUE(interpreter.parse());
        EXPECT_EQ(topLevelNames(interpreter), (std::vector<std::string>{"b"}));
        interpreter.releaseParser();
        EXPECT_EQ(interpreter.getParser(), nullptr);
        EXPECT_EQ(Object::countInstances(), before + 1);
    }
    EXPECT_EQ(Object::countInstances(), before);
}

TEST(Interpreter, SubclassWalksTheTreeAfterTheBaseExecute) {
    ItemCollector collector;
    collector.setSource("<item>x</item>\n<other>o</other>\n<item>y</item>");
    CoutCapture quiet;
    EXPECT_TRUE(collector.execute());
    EXPECT_EQ(collector.items, (std::vector<std::string>{"x", "y"}));

    ItemCollector broken;
    broken.setSource("<item>x</item> tail");
    EXPECT_FALSE(broken.execute());
    EXPECT_TRUE(broken.items.empty());
}

} // namespace
