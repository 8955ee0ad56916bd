#include "rendering/TextProvider.h"
#include "foundation/Vector4D.h"
#include "geometry/Shape.h"
#include "geometry/TriangleTextured.h"
#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderProgramManager.h"
#include "rendering/TextFont.h"
#include "rendering/TextureManager.h"
#include "scene/Shape3D.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using korvum::Shape3D;
using korvum::TextFont;
using korvum::TextProvider;
using korvum::TextSign;
using korvum::Triangle;
using korvum::TriangleTextured;

namespace {

std::unique_ptr<TextSign> sign(unsigned char code, float uMin, float vMin, float uMax, float vMax) {
    auto s = std::make_unique<TextSign>();
    s->code = code;
    s->uMin = uMin;
    s->vMin = vMin;
    s->uMax = uMax;
    s->vMax = vMax;
    return s;
}

// One drawn quad: its bottom-left corner and its size.
struct Quad {
    float x, y, width, height;
};

std::vector<Quad> quadsOf(const Shape3D& message) {
    std::vector<Quad> quads;
    const auto& triangles = message.getShape()->getTriangles();
    EXPECT_EQ(triangles.size() % 2, 0u);
    for (auto it = triangles.begin(); it != triangles.end(); std::advance(it, 2)) {
        const Triangle* abc = *it;
        const Vector4D& a = *abc->getPoint(0);
        const Vector4D& c = *abc->getPoint(2);
        quads.push_back({a.x, a.y, c.x - a.x, c.y - a.y});
    }
    return quads;
}

void expectQuads(const std::vector<Quad>& actual, const std::vector<Quad>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("quad " + std::to_string(i));
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-6f);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-6f);
        EXPECT_NEAR(actual[i].width, expected[i].width, 1e-6f);
        EXPECT_NEAR(actual[i].height, expected[i].height, 1e-6f);
    }
}

class TextProviderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        auto* manager = korvum::ShaderProgramManager::getInstance();
        ASSERT_NE(manager, nullptr);
        manager->setPath(std::string(VORTALL_SOURCE_DIR) + "/data/Shaders/");
        program = static_cast<ShaderProgramBase*>(manager->getProgram("Text"));
        ASSERT_NE(program, nullptr);
        font.setShaderProgram(program);
        // "O" is 32 x 64 texels of a 128 x 128 image; the others are sized relative to it.
        font.addSign(sign('O', 0.0f, 0.0f, 0.25f, 0.5f));
        font.addSign(sign('?', 0.25f, 0.0f, 0.375f, 0.25f)); // half as wide, half as high
        font.addSign(sign('i', 0.5f, 0.5f, 0.625f, 1.0f));   // half as wide, as high
        font.addSign(sign('W', 0.0f, 0.5f, 0.75f, 1.0f));    // three times as wide
        provider.font = &font;
    }

    ShaderProgramBase* program = nullptr;
    TextFont font;
    TextProvider provider;
};

TEST_F(TextProviderTest, DefaultsDeriveFromTheBaseSize) {
    const TextProvider fresh;
    EXPECT_EQ(fresh.font, nullptr);
    EXPECT_FLOAT_EQ(fresh.baseSize, 0.1f);
    EXPECT_EQ(fresh.lineLength, 50);
    EXPECT_FLOAT_EQ(fresh.lineWidth, 5.0f);
    EXPECT_FLOAT_EQ(fresh.lineThickness, 0.15f);
    EXPECT_FLOAT_EQ(fresh.lineThicknessRatio, 1.5f);
}

TEST_F(TextProviderTest, ReferenceLetterIsSquareAndCarriesItsGlyphUpright) {
    std::unique_ptr<Shape3D> message = provider.createQuadMessage("O");
    ASSERT_NE(message, nullptr);
    expectQuads(quadsOf(*message), {{0.0f, 0.0f, 0.1f, 0.1f}});

    // Triangles (a, b, c) and (a, c, d); the bottom corners take the glyph's bottom edge vMax.
    const auto& triangles = message->getShape()->getTriangles();
    const auto* abc = dynamic_cast<const TriangleTextured*>(triangles.front());
    const auto* acd = dynamic_cast<const TriangleTextured*>(triangles.back());
    ASSERT_NE(abc, nullptr);
    ASSERT_NE(acd, nullptr);
    const Vector4D expectedUV[2][3] = {{{0.0f, 0.5f, 0, 0}, {0.25f, 0.5f, 0, 0}, {0.25f, 0.0f, 0, 0}},
                                       {{0.0f, 0.5f, 0, 0}, {0.25f, 0.0f, 0, 0}, {0.0f, 0.0f, 0, 0}}};
    const TriangleTextured* both[2] = {abc, acd};
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_NE(both[t]->getMapCoord(k), nullptr);
            EXPECT_FLOAT_EQ(both[t]->getMapCoord(k)->x, expectedUV[t][k].x) << t << "/" << k;
            EXPECT_FLOAT_EQ(both[t]->getMapCoord(k)->y, expectedUV[t][k].y) << t << "/" << k;
        }
    }
    const Vector4D& d = *acd->getPoint(2);
    EXPECT_FLOAT_EQ(d.x, 0.0f);
    EXPECT_FLOAT_EQ(d.y, 0.1f);
    EXPECT_EQ(message->getTexture(), font.getTexture());
    EXPECT_EQ(message->getShaderProgram(), program);
}

TEST_F(TextProviderTest, GlyphsKeepTheirSizeRelativeToTheReference) {
    // A character without a sign, the line feed included, is drawn as "?".
    std::unique_ptr<Shape3D> message = provider.createQuadMessage("Oi#\n");
    ASSERT_NE(message, nullptr);
    expectQuads(quadsOf(*message), {{0.0f, 0.0f, 0.1f, 0.1f},
                                    {0.1f, 0.0f, 0.05f, 0.1f},
                                    {0.15f, 0.0f, 0.05f, 0.05f},
                                    {0.2f, 0.0f, 0.05f, 0.05f}});
}

TEST_F(TextProviderTest, LinesWrapBeforeTheSignThatWouldPassTheLineWidth) {
    provider.lineWidth = 1.0f;
    std::unique_ptr<Shape3D> message = provider.createQuadMessage("WWWWW");
    ASSERT_NE(message, nullptr);
    expectQuads(quadsOf(*message), {{0.0f, 0.0f, 0.3f, 0.1f},
                                    {0.3f, 0.0f, 0.3f, 0.1f},
                                    {0.6f, 0.0f, 0.3f, 0.1f},
                                    {0.0f, -0.15f, 0.3f, 0.1f},
                                    {0.3f, -0.15f, 0.3f, 0.1f}});
}

TEST_F(TextProviderTest, SignWiderThanTheLineStartsBelowTheOrigin) {
    provider.lineWidth = 0.2f;
    provider.lineThickness = 0.25f;
    std::unique_ptr<Shape3D> message = provider.createQuadMessage("W");
    ASSERT_NE(message, nullptr);
    expectQuads(quadsOf(*message), {{0.0f, -0.25f, 0.3f, 0.1f}});
}

TEST_F(TextProviderTest, BytesAbove127AreSkippedWithAWarning) {
    CoutCapture capture;
    std::unique_ptr<Shape3D> message = provider.createQuadMessage("O\xC3\xA9O");
    ASSERT_NE(message, nullptr);
    expectQuads(quadsOf(*message), {{0.0f, 0.0f, 0.1f, 0.1f}, {0.1f, 0.0f, 0.1f, 0.1f}});
    EXPECT_EQ(capture.text(), "[Warning] Char out of bounds :\n[Warning] Char out of bounds :\n");

    std::unique_ptr<Shape3D> onlyHigh = provider.createQuadMessage("\xFF");
    ASSERT_NE(onlyHigh, nullptr);
    EXPECT_TRUE(onlyHigh->getShape()->isEmpty());
}

TEST_F(TextProviderTest, UnusableRequestsGiveNoObject) {
    struct Case {
        const char* label;
        const char* text;
        bool withFont;
        std::vector<unsigned char> missing;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"empty text", "", true, {}, ""},
        {"no font",
         "O",
         false,
         {},
         "[Warning] font is not set on provider no shape message will be generated\n"},
        {"no shield sign", "O", true, {'?'}, "[ERROR] font shield sign (i.e. '?') not found\n"},
        {"no reference sign", "O", true, {'O'}, "[ERROR] font reference sign  (i.e. 'O') not found\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TextFont partial;
        for (unsigned char code : {'O', '?', 'i'}) {
            if (std::find(c.missing.begin(), c.missing.end(), code) == c.missing.end()) {
                partial.addSign(sign(code, 0.0f, 0.0f, 0.25f, 0.5f));
            }
        }
        TextProvider local;
        local.font = c.withFont ? &partial : nullptr;
        CoutCapture capture;
        EXPECT_EQ(local.createQuadMessage(c.text), nullptr);
        EXPECT_EQ(capture.text(), c.message);
    }
}

} // namespace

namespace {

TEST_F(TextProviderTest, BetweenWordsALineBreaksAtTheBlankBeforeTheWordThatWouldPassIt) {
    struct Case {
        const char* text;
        float lineWidth;
        std::vector<Quad> quads;
    };
    // Signs: "W" 0.3 wide, "O" 0.1, a blank (no sign: "?") 0.05 wide and high.
    const Case cases[] = {
        // The blank fits at the end of the first line; the second word goes below whole.
        {"WW WW",
         1.0f,
         {{0.0f, 0.0f, 0.3f, 0.1f},
          {0.3f, 0.0f, 0.3f, 0.1f},
          {0.6f, 0.0f, 0.05f, 0.05f},
          {0.0f, -0.15f, 0.3f, 0.1f},
          {0.3f, -0.15f, 0.3f, 0.1f}}},
        // The blank where the line breaks is not drawn.
        {"WWW OO",
         0.92f,
         {{0.0f, 0.0f, 0.3f, 0.1f},
          {0.3f, 0.0f, 0.3f, 0.1f},
          {0.6f, 0.0f, 0.3f, 0.1f},
          {0.0f, -0.15f, 0.1f, 0.1f},
          {0.1f, -0.15f, 0.1f, 0.1f}}},
        // A word longer than a line starts a line and still breaks inside.
        {"O WWWW",
         1.0f,
         {{0.0f, 0.0f, 0.1f, 0.1f},
          {0.1f, 0.0f, 0.05f, 0.05f},
          {0.0f, -0.15f, 0.3f, 0.1f},
          {0.3f, -0.15f, 0.3f, 0.1f},
          {0.6f, -0.15f, 0.3f, 0.1f},
          {0.0f, -0.3f, 0.3f, 0.1f}}},
        // Words that fit stay on one line.
        {"O O", 1.0f, {{0.0f, 0.0f, 0.1f, 0.1f}, {0.1f, 0.0f, 0.05f, 0.05f}, {0.15f, 0.0f, 0.1f, 0.1f}}},
    };
    provider.wrapBetweenWords = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        provider.lineWidth = c.lineWidth;
        std::unique_ptr<Shape3D> message = provider.createQuadMessage(c.text);
        ASSERT_NE(message, nullptr);
        expectQuads(quadsOf(*message), c.quads);
    }
}

// The game's banner with the shipped font: the lines hold whole words.
class BannerLinesTest : public GlTest {};

TEST_F(BannerLinesTest, TheRoleBannersBreakBetweenWords) {
    const std::string data = std::string(VORTALL_SOURCE_DIR) + "/data/";
    korvum::TextureManager::getInstance()->setPath(data);
    auto* manager = korvum::ShaderProgramManager::getInstance();
    manager->setPath(data + "Shaders/");
    TextFont font;
    font.setShaderProgram(static_cast<ShaderProgramBase*>(manager->getProgram("Text")));
    font.setName("Arial");
    ASSERT_TRUE(font.importOFT(data));
    TextProvider banner;
    banner.lineLength = 10;
    banner.lineWidth = banner.baseSize * 10.0f;
    banner.wrapBetweenWords = true;
    banner.font = &font;
    for (const std::string text : {"Application is not connected to a network !",
                                   "Application behaves as server !", "Application behaves as client !"}) {
        SCOPED_TRACE(text);
        std::unique_ptr<Shape3D> message = banner.createQuadMessage(text);
        ASSERT_NE(message, nullptr);
        const std::vector<Quad> quads = quadsOf(*message);
        // Walk the text along its quads: a blank at a break has none, every other byte one.
        std::vector<std::string> lines{""};
        std::size_t q = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool startsLine = q > 0 && q < quads.size() && quads[q].y < quads[q - 1].y;
            if (text[i] == ' ' && startsLine) {
                continue; // the next word starts the line
            }
            ASSERT_LT(q, quads.size());
            if (startsLine) {
                EXPECT_EQ(text[i - 1], ' ')
                    << "a line breaks inside a word, before \"" << text.substr(i) << "\"";
                lines.emplace_back();
            }
            EXPECT_LE(quads[q].x + quads[q].width, banner.lineWidth + 1e-6f);
            lines.back() += text[i];
            ++q;
        }
        EXPECT_EQ(q, quads.size());
        std::string shown;
        for (const std::string& line : lines) {
            shown += "[" + line + "]";
        }
        EXPECT_GT(lines.size(), 1u) << "the banner is meant to take several lines: " << shown;
    }
}

} // namespace
