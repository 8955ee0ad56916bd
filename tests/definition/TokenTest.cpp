#include "definition/Token.h"
#include "definition/Module.h"
#include "definition/Parser.h"
#include "tests/support/CoutCapture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using korvum::Module;
using korvum::Parser;
using korvum::Token;

namespace {

// The lines of a log that are not "tag being parsed" lines.
std::string withoutTagLines(const std::string& log) {
    std::istringstream lines(log);
    std::string line;
    std::string kept;
    while (std::getline(lines, line)) {
        if (line.rfind("[Information] tag being parsed: ", 0) != 0) {
            kept += line + "\n";
        }
    }
    return kept;
}

std::vector<std::string> namesOf(const korvum::BaseParserElement& element) {
    std::vector<std::string> names;
    for (const auto& attribute : element.attributes) {
        names.push_back(attribute->name);
    }
    return names;
}

std::string nested(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += "<d>";
    }
    text += "x";
    for (std::size_t i = 0; i < depth; ++i) {
        text += "</d>";
    }
    return text;
}

TEST(TokenParse, ShaderDefinitionExample) {
    const std::string text = "<vertex>\n"
                             "  <file>plain.vert.glsl</file>\n"
                             "</vertex>\n"
                             "<fragment><file>plain.frag.glsl</file>\n"
                             "</fragment>\n";
    Parser parser;
    CoutCapture capture;
    ASSERT_TRUE(parser.parse(text));
    EXPECT_EQ(capture.text(), "[Information] tag being parsed: vertex\n"
                              "[Information] tag being parsed: file\n"
                              "[Information] tag being parsed: fragment\n"
                              "[Information] tag being parsed: file\n");
    Module* module = parser.getModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->name, "__module");
    ASSERT_EQ(namesOf(*module), (std::vector<std::string>{"vertex", "fragment"}));
    const Token& vertex = *module->attributes[0];
    const Token& fragment = *module->attributes[1];
    EXPECT_EQ(vertex.value, "");
    EXPECT_EQ(fragment.value, "");
    ASSERT_EQ(namesOf(vertex), (std::vector<std::string>{"file"}));
    ASSERT_EQ(namesOf(fragment), (std::vector<std::string>{"file"}));
    EXPECT_EQ(vertex.attributes[0]->value, "plain.vert.glsl");
    EXPECT_EQ(fragment.attributes[0]->value, "plain.frag.glsl");
    EXPECT_TRUE(vertex.attributes[0]->attributes.empty());
}

struct ParseCase {
    const char* label;
    std::string text;
    bool succeeds;
    std::string messages; // every line except the tag lines
    std::vector<std::string> topLevel;
};

TEST(TokenParse, ResultsMessagesAndTreesAfterFailures) {
    const std::vector<ParseCase> cases = {
        {"empty text", "", false, "", {"ERRORTAG"}},
        {"only whitespace", "  \n\t \n", false, "", {"ERRORTAG"}},
        {"no tag at all", "hello", false, "", {"ERRORTAG"}},
        {"two elements on two lines", "<a>1</a>\n<b>2</b>", true, "", {"a", "b"}},
        {"whitespace around", "\n\t <a>1</a> \n\t", true, "", {"a"}},
        {"letter between elements",
         "<a>1</a>\nx<b>2</b>",
         false,
         "[ERROR] Token char not expected in starting definition: 120\n",
         {"a", "ERRORTAG"}},
        {"letter before the first element",
         "q<a>1</a>",
         false,
         "[ERROR] Token char not expected in starting definition: 113\n",
         {"ERRORTAG"}},
        {"carriage return is not whitespace",
         "<a>1</a>\r\n<b>2</b>",
         false,
         "[ERROR] Token char not expected in starting definition: 13\n",
         {"a", "ERRORTAG"}},
        {"byte above 127 prints negative",
         "\xE9<a>1</a>",
         false,
         "[ERROR] Token char not expected in starting definition: -23\n",
         {"ERRORTAG"}},
        {"text after the last element",
         "<a>1</a> x ",
         false,
         "[ERROR] Token char not expected in ending : 120\n",
         {"a"}},
        {"end name differs in case", "<File>1</file>", false, "[ERROR] end name is wrong: file\n", {"File"}},
        {"end name of a parent", "<a><b>1</b></A>", false, "[ERROR] end name is wrong: A\n", {"a"}},
        {"opening tag without >", "<abc", false, "", {"ERRORTAG"}},
        {"content cut off", "<a>text", false, "", {"a"}},
        {"content ends in <", "<a>text<", false, "", {"a"}},
        {"end tag without >", "<a>text</a", false, "", {"a"}},
        {"second element cut off", "<a>1</a><b>", false, "", {"a", "b"}},
        {"text after last child ignored", "<a><b>1</b> ignored words </a>", true, "", {"a"}},
        {"greater-than inside a value", "<a>x > y</a>", true, "", {"a"}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.label);
        Parser parser;
        CoutCapture capture;
        EXPECT_EQ(parser.parse(c.text), c.succeeds);
        EXPECT_EQ(withoutTagLines(capture.text()), c.messages);
        ASSERT_NE(parser.getModule(), nullptr);
        EXPECT_EQ(namesOf(*parser.getModule()), c.topLevel);
    }
}

TEST(TokenParse, FailedElementsStayInTheTree) {
    Parser parser;
    CoutCapture capture;
    EXPECT_FALSE(parser.parse("<a><b>1</b><c>2</C><d>3</d></a>"));
    const Module& module = *parser.getModule();
    ASSERT_EQ(namesOf(module), (std::vector<std::string>{"a"}));
    const Token& a = *module.attributes[0];
    ASSERT_EQ(namesOf(a), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(a.attributes[1]->value, "2");
    // Nothing after the failure was read.
    EXPECT_EQ(capture.text().find("tag being parsed: d"), std::string::npos);

    Parser before;
    EXPECT_FALSE(before.parse("<a> x<b>1</b></a>"));
    const Token& outer = *before.getModule()->attributes[0];
    ASSERT_EQ(outer.attributes.size(), 1u);
    EXPECT_EQ(outer.attributes[0]->name, "ERRORTAG");
    EXPECT_EQ(outer.attributes[0]->value, "");
}

TEST(TokenParse, LeafValueIsKeptVerbatim) {
    Parser parser;
    CoutCapture capture;
    ASSERT_TRUE(parser.parse("<text>\n  first line\n\tsecond \n</text>"));
    EXPECT_EQ(parser.getModule()->attributes[0]->value, "\n  first line\n\tsecond \n");
}

TEST(TokenParse, BlankInsideATagBelongsToTheName) {
    Parser parser;
    CoutCapture capture;
    ASSERT_TRUE(parser.parse("<file >a.glsl</file >"));
    Module& module = *parser.getModule();
    module.startAttributes();
    EXPECT_EQ(module.getNextAttribute("file"), nullptr);
    module.startAttributes();
    Token* found = module.getNextAttribute("file ");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, "a.glsl");
}

TEST(TokenParse, DumpPrintsTheTree) {
    Parser parser;
    {
        CoutCapture quiet;
        ASSERT_TRUE(parser.parse("<a><b>1</b><c></c></a>"));
    }
    CoutCapture capture;
    parser.getModule()->dump();
    EXPECT_EQ(capture.text(), "<__module>\n<a>\n<b>1\n</b>\n<c>\n</c>\n</a>\n</__module>\n");
    capture.clear();
    parser.dump();
    EXPECT_EQ(capture.text(), "<__module>\n<a>\n<b>1\n</b>\n<c>\n</c>\n</a>\n</__module>\n");
}

TEST(TokenParse, NestingUpToTheLimitParses) {
    Parser parser;
    CoutCapture capture;
    ASSERT_TRUE(parser.parse(nested(Token::maxNestingDepth)));
    const korvum::BaseParserElement* element = parser.getModule();
    for (std::size_t depth = 0; depth < Token::maxNestingDepth; ++depth) {
        ASSERT_EQ(element->attributes.size(), 1u);
        element = element->attributes[0].get();
    }
    EXPECT_EQ(element->value, "x");
    EXPECT_EQ(withoutTagLines(capture.text()), "");
}

TEST(TokenParse, NestingBeyondTheLimitFailsWithAMessage) {
    for (std::size_t depth : {Token::maxNestingDepth + 1, std::size_t{1000000}}) {
        SCOPED_TRACE(depth);
        Parser parser;
        CoutCapture capture;
        EXPECT_FALSE(parser.parse(nested(depth)));
        EXPECT_EQ(withoutTagLines(capture.text()), "[ERROR] Token nesting deeper than 256 levels in: d\n");
    }
}

TEST(TokenParse, ManySiblingsParse) {
    std::string text = "<list>";
    for (int i = 0; i < 20000; ++i) {
        text += "<item>" + std::to_string(i) + "</item>\n";
    }
    text += "</list>";
    Parser parser;
    CoutCapture capture;
    ASSERT_TRUE(parser.parse(text));
    const Token& list = *parser.getModule()->attributes[0];
    ASSERT_EQ(list.attributes.size(), 20000u);
    EXPECT_EQ(list.attributes[19999]->value, "19999");
}

struct PositionCase {
    const char* label;
    std::string source;
    std::size_t start;
    bool result;
    bool endReached;      // expected flag afterwards (starts as !expected when checked)
    std::size_t position; // expected position afterwards
};

TEST(TokenCheckEnd, WhatMayFollowAnElement) {
    const std::vector<PositionCase> cases = {
        {"another tag later, text before it not looked at", "xy <a>", 0, true, false, 0},
        {"only whitespace left", "ab \n\t", 2, true, true, 2},
        {"at the end", "ab", 2, true, true, 2},
        {"past the end", "ab", 5, true, true, 5},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.label);
        Token token;
        std::size_t position = c.start;
        bool endReached = !c.endReached;
        CoutCapture capture;
        EXPECT_EQ(token.checkEnd(c.source, position, endReached), c.result);
        EXPECT_EQ(endReached, c.endReached);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(capture.text(), "");
    }
    Token token;
    std::size_t position = 0;
    bool endReached = false;
    CoutCapture capture;
    EXPECT_FALSE(token.checkEnd(" \r", position, endReached));
    EXPECT_EQ(capture.text(), "[ERROR] Token char not expected in ending : 13\n");
}

TEST(TokenIsEndOfToken, FindsEndTags) {
    const std::vector<PositionCase> cases = {
        {"end tag", "ab</a>", 0, true, true, 3},
        {"opening tag", "ab<a>", 0, true, false, 0},
        {"no tag", "abc", 0, false, true, 0},
        {"< is the last character", "ab<", 0, false, true, 0},
        {"search starts at position", "</a> <b>", 1, true, false, 1},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.label);
        Token token;
        std::size_t position = c.start;
        bool endReached = !c.endReached;
        if (!c.result) {
            endReached = c.endReached; // untouched when nothing is found
        }
        EXPECT_EQ(token.isEndOfToken(c.source, position, endReached), c.result);
        EXPECT_EQ(endReached, c.endReached);
        EXPECT_EQ(position, c.position);
    }
}

TEST(ModuleExtract, DoesNothingOnceTheEndIsReached) {
    Module module;
    std::size_t position = 0;
    bool endReached = true;
    EXPECT_TRUE(module.extract("<a>1</a>", position, endReached));
    EXPECT_TRUE(module.attributes.empty());
    EXPECT_EQ(position, 0u);
}

TEST(ElementClassNames, AreCarried) {
    Module module;
    Token token;
    const Object& asObject = token;
    EXPECT_STREQ(module.getInstanceClassName(), "Module");
    EXPECT_STREQ(asObject.getInstanceClassName(), "Token");
    EXPECT_STREQ(korvum::BaseParserElement::getClassName(), "BaseParserElement");
    EXPECT_EQ(token.name, "ERRORTAG");
    EXPECT_EQ(token.value, "");
}

} // namespace
