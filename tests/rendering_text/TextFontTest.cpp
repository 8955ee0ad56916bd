#include "rendering/TextFont.h"
#include "definition/Parser.h"
#include "definition/Token.h"
#include "rendering/TextureManager.h"
#include "tests/rendering_text/FontFixture.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using korvum::TextFont;
using korvum::TextSign;

namespace {

// The lines of a captured output that carry an error tag.
std::vector<std::string> errorLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("[ERROR]", 0) == 0 || line.rfind("[Error]", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

struct SignCase {
    const char* label;
    std::string glyph;
    int imageWidth, imageHeight;
    unsigned char code;
    float uMin, vMin, uMax, vMax;
};

TEST(TextSignTest, GlyphCellBecomesTextureRectangleAndCodeKeepsItsLowByte) {
    const std::vector<SignCase> cases = {
        {"corner cell", FontFixture::glyph('A', 0, 0, 16, 32), 256, 128, 'A', 0.0f, 0.0f, 0.0625f, 0.25f},
        {"inner cell", FontFixture::glyph('b', 64, 32, 32, 64), 256, 128, 'b', 0.25f, 0.25f, 0.375f, 0.75f},
        {"code above a byte", FontFixture::glyph(321, 8, 8, 8, 8), 64, 64, 65, 0.125f, 0.125f, 0.25f, 0.25f},
    };
    for (const SignCase& c : cases) {
        SCOPED_TRACE(c.label);
        korvum::Parser parser;
        ASSERT_TRUE(parser.parse(c.glyph));
        parser.getModule()->startAttributes();
        korvum::Token* glyph = parser.getModule()->getNextAttribute("Glyph");
        ASSERT_NE(glyph, nullptr);
        TextSign sign;
        ASSERT_TRUE(sign.importDefinitionOFT(*glyph, c.imageWidth, c.imageHeight));
        EXPECT_EQ(sign.code, c.code);
        EXPECT_FLOAT_EQ(sign.uMin, c.uMin);
        EXPECT_FLOAT_EQ(sign.vMin, c.vMin);
        EXPECT_FLOAT_EQ(sign.uMax, c.uMax);
        EXPECT_FLOAT_EQ(sign.vMax, c.vMax);
    }
}

class TextFontTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        korvum::TextureManager::getInstance()->setPath(fixture.path());
        fixture.writeImage("Mini", 64, 32);
    }

    FontFixture fixture{"font"};
};

TEST_F(TextFontTest, LoadsDescriptorUnderItsOwnNameAndLaterGlyphOfACodeWins) {
    fixture.writeFile("Descriptor.oft", FontFixture::definition("Mini", 64, 32) + "<Glyphs>\n" +
                                            FontFixture::glyph('O', 0, 0, 16, 16) +
                                            FontFixture::glyph('?', 16, 0, 8, 16) +
                                            FontFixture::glyph('B', 0, 16, 8, 8) +
                                            FontFixture::glyph(256 + 'B', 32, 16, 16, 16) + "</Glyphs>\n");
    TextFont font;
    font.setName("Descriptor");
    CoutCapture capture;
    ASSERT_TRUE(font.importOFT(fixture.path()));

    EXPECT_TRUE(errorLines(capture.text()).empty()) << capture.text();
    EXPECT_EQ(font.getName(), "Mini");
    EXPECT_EQ(font.getAscent(), 12);
    EXPECT_EQ(font.getDescent(), 4);
    EXPECT_EQ(font.getPadding(), 1);
    EXPECT_EQ(font.getImageWidth(), 64);
    EXPECT_EQ(font.getImageHeight(), 32);
    EXPECT_NE(font.getTexture(), nullptr);
    EXPECT_EQ(font.getSignCount(), 3u);
    const TextSign* b = font.getSign('B');
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->uMin, 0.5f);
    EXPECT_FLOAT_EQ(b->vMin, 0.5f);
    EXPECT_FLOAT_EQ(b->uMax, 0.75f);
    EXPECT_FLOAT_EQ(b->vMax, 1.0f);
    EXPECT_EQ(font.getSign('Z'), nullptr);
}

TEST_F(TextFontTest, EmptyGlyphsBlockLoads) {
    fixture.writeFile("Bare.oft", FontFixture::definition("Mini", 64, 32) + "<Glyphs>\n</Glyphs>\n");
    TextFont font;
    font.setName("Bare");
    EXPECT_TRUE(font.importOFT(fixture.path()));
    EXPECT_EQ(font.getSignCount(), 0u);
}

struct DescriptorCase {
    const char* label;
    bool exists;
    std::string text;
    std::vector<std::string> stageLines; // before the line that names the descriptor
    std::string fileLine;                // completed with the descriptor's file name
};

TEST_F(TextFontTest, EveryDescriptorFaultIsReportedByItsStageThenByTheFile) {
    const std::string glyphsOk = "<Glyphs>" + FontFixture::glyph('O', 0, 0, 16, 16) + "</Glyphs>\n";
    auto definitionWithout = [](const std::string& tag) {
        std::string text = FontFixture::definition("Mini", 64, 32);
        const std::size_t start = text.find("<" + tag + ">");
        const std::size_t end = text.find("</" + tag + ">") + tag.size() + 3;
        return text.erase(start, end - start);
    };
    auto definitionWith = [](const std::string& from, const std::string& to) {
        std::string text = FontFixture::definition("Mini", 64, 32);
        return text.replace(text.find(from), from.size(), to);
    };
    auto glyphWithout = [&](const std::string& tag) {
        std::string glyph = FontFixture::glyph('A', 0, 0, 8, 8);
        const std::size_t start = glyph.find("<" + tag + ">");
        const std::size_t end = glyph.find("</" + tag + ">") + tag.size() + 3;
        glyph.erase(start, end - start);
        return FontFixture::definition("Mini", 64, 32) + "<Glyphs>" + glyph + "</Glyphs>\n";
    };
    const std::string illGlyph = "[Error] Glyph is ill defined";
    const std::string glyphsBlock = "[ERROR] Font Glyphs block is ill formed ";
    const std::string definitionLine = "[ERROR] font definition is illed-formed ";

    const std::vector<DescriptorCase> cases = {
        {"missing file", false, "", {}, "[ERROR] font descriptor not found"},
        {"empty file", true, "", {}, "[ERROR] font descriptor is empty "},
        {"no definition", true, glyphsOk, {}, "[ERROR] font definition is missing in descriptor "},
        {"no name",
         true,
         definitionWithout("Name") + glyphsOk,
         {"[ERROR] Font Name not defined !"},
         definitionLine},
        {"no ascent",
         true,
         definitionWithout("Ascent") + glyphsOk,
         {"[ERROR] Font ascent not defined !"},
         definitionLine},
        {"descent not a number",
         true,
         definitionWith("<Descent>4</Descent>", "<Descent>x</Descent>") + glyphsOk,
         {"[ERROR] Font descent not defined !"},
         definitionLine},
        {"no padding",
         true,
         definitionWithout("Padding") + glyphsOk,
         {"[ERROR] Font padding not defined !"},
         definitionLine},
        {"no image width",
         true,
         definitionWithout("ImageWidth") + glyphsOk,
         {"[ERROR] Font ImageWidth not defined !"},
         definitionLine},
        {"zero image width",
         true,
         FontFixture::definition("Mini", 0, 32) + glyphsOk,
         {"[ERROR] Font ImageWidth not defined !"},
         definitionLine},
        {"no image height",
         true,
         definitionWithout("ImageHeight") + glyphsOk,
         {"[ERROR] Font ImageHeight not defined !"},
         definitionLine},
        {"no glyphs block",
         true,
         FontFixture::definition("Mini", 64, 32),
         {},
         "[ERROR] Font Glyphs block is missing "},
        {"glyph without code",
         true,
         glyphWithout("Code"),
         {"[ERROR] Glyph Code not defined !", illGlyph + '\0'},
         glyphsBlock},
        {"glyph without x",
         true,
         glyphWithout("X"),
         {"[ERROR] Glyph X not defined !", illGlyph + "A"},
         glyphsBlock},
        {"glyph without y",
         true,
         glyphWithout("Y"),
         {"[ERROR] Glyph Y not defined !", illGlyph + "A"},
         glyphsBlock},
        {"glyph without width",
         true,
         glyphWithout("SizeX"),
         {"[ERROR] Glyph SizeX not defined !", illGlyph + "A"},
         glyphsBlock},
        {"glyph without height",
         true,
         glyphWithout("SizeY"),
         {"[ERROR] Glyph SizeY not defined !", illGlyph + "A"},
         glyphsBlock},
    };
    for (const DescriptorCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(fixture.path() + "Faulty.oft");
        if (c.exists) {
            fixture.writeFile("Faulty.oft", c.text);
        }
        TextFont font;
        font.setName("Faulty");
        CoutCapture capture;
        EXPECT_FALSE(font.importOFT(fixture.path()));
        std::vector<std::string> expected = c.stageLines;
        expected.push_back(c.fileLine + fixture.path() + "Faulty.oft");
        EXPECT_EQ(errorLines(capture.text()), expected);
    }
}

TEST_F(TextFontTest, MissingImageIsReportedAfterTheTextureManager) {
    fixture.writeFile("Orphan.oft", FontFixture::definition("Absent", 64, 32) + "<Glyphs></Glyphs>\n");
    TextFont font;
    font.setName("Orphan");
    CoutCapture capture;
    EXPECT_FALSE(font.importOFT(fixture.path()));
    const std::vector<std::string> lines = errorLines(capture.text());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "[ERROR] Font Texture not found: Absent.png");
    EXPECT_EQ(lines.back(), "[ERROR] Texture not included " + fixture.path() + "Orphan.oft");
    EXPECT_EQ(font.getTexture(), nullptr);
}

TEST_F(TextFontTest, WhatWasReadBeforeAFaultStays) {
    fixture.writeFile("Half.oft", FontFixture::definition("Mini", 64, 32) + "<Glyphs>" +
                                      FontFixture::glyph('O', 0, 0, 16, 16) +
                                      "<Glyph><Code>65</Code></Glyph>" +
                                      FontFixture::glyph('?', 16, 0, 8, 16) + "</Glyphs>\n");
    TextFont font;
    font.setName("Half");
    CoutCapture capture;
    EXPECT_FALSE(font.importOFT(fixture.path()));
    EXPECT_EQ(font.getName(), "Mini");
    EXPECT_EQ(font.getImageWidth(), 64);
    EXPECT_NE(font.getSign('O'), nullptr);
    EXPECT_EQ(font.getSign('A'), nullptr);
    EXPECT_EQ(font.getSign('?'), nullptr);
}

} // namespace
