#include "rendering/TextOverlay.h"
#include "rendering/GLEntryPoint.h"
#include "rendering/ShaderProgramManager.h"
#include "rendering/TextureManager.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using korvum::TextOverlay;

namespace {

const std::string dataDirectory = std::string(VORTALL_SOURCE_DIR) + "/data/";

// A rectangle in window pixels, counted from the top-left corner as the overlay places text.
struct Area {
    int left, top, width, height;
    bool holds(int x, int yFromTop) const {
        return x >= left && x < left + width && yFromTop >= top && yFromTop < top + height;
    }
};

// Pixels brighter than the dark clear colour: inside and outside an area.
struct Lit {
    int inside = 0;
    int outside = 0;
};

Lit countLit(const Area& area) {
    const GlContext& gl = GlContext::get();
    const std::vector<std::uint8_t> pixels = gl.readPixels(0, 0, gl.width(), gl.height());
    Lit lit;
    for (int row = 0; row < gl.height(); ++row) {
        for (int x = 0; x < gl.width(); ++x) {
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(row) * gl.width() + x) * 4];
            if (p[0] + p[1] + p[2] > 3 * 64) {
                (area.holds(x, gl.height() - 1 - row) ? lit.inside : lit.outside) += 1;
            }
        }
    }
    return lit;
}

class TextOverlayTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        korvum::ShaderProgramManager::getInstance()->setPath(dataDirectory + "Shaders/");
        korvum::TextureManager::getInstance()->setPath(dataDirectory);
        ASSERT_TRUE(overlay.load(dataDirectory));
        overlay.setLines({"OOO", "F1: ok"});
        overlay.setLineHeight(16);
        overlay.setPosition(10, 20);
    }
    void TearDown() override {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDepthFunc(GL_LESS);
        glClearDepth(1.0);
    }

    void drawOverDarkFrame() {
        GlContext::get().clear(0.0f, 0.0f, 0.1f);
        overlay.draw(GlContext::get().width(), GlContext::get().height());
    }

    TextOverlay overlay;
};

TEST_F(TextOverlayTest, BlockSizeFollowsTheLineHeight) {
    // "O" is as wide as it is high; two lines of 20 pixels with a gap of a fifth between.
    overlay.setLines({"OO", "O"});
    overlay.setLineHeight(20);
    EXPECT_EQ(overlay.getWidth(), 40);
    EXPECT_EQ(overlay.getHeight(), 44);
    overlay.setLineHeight(10);
    EXPECT_EQ(overlay.getWidth(), 20);
    EXPECT_EQ(overlay.getHeight(), 22);
}

TEST_F(TextOverlayTest, ShownTextLightsPixelsOnlyWhereItIsPlaced) {
    const Area block{10, 20, overlay.getWidth(), overlay.getHeight()};
    ASSERT_GE(block.width, 48);

    drawOverDarkFrame();
    const Lit hidden = countLit(block);
    EXPECT_EQ(hidden.inside, 0) << "a new overlay is hidden";
    EXPECT_EQ(hidden.outside, 0);

    overlay.show();
    drawOverDarkFrame();
    const Lit shown = countLit(block);
    EXPECT_GT(shown.inside, 60);
    EXPECT_EQ(shown.outside, 0);

    // Moved, the same text lights the new place and leaves the old one dark.
    overlay.setPosition(60, 70);
    drawOverDarkFrame();
    const Lit moved = countLit(Area{60, 70, block.width, block.height});
    EXPECT_GT(moved.inside, 60);
    EXPECT_EQ(moved.outside, 0);

    overlay.hide();
    drawOverDarkFrame();
    EXPECT_EQ(countLit(block).inside, 0);
}

TEST_F(TextOverlayTest, DrawsOverTheSceneWhateverItsDepthAndLeavesTheStateAsFound) {
    const Area block{10, 20, overlay.getWidth(), overlay.getHeight()};
    overlay.show();
    // A depth buffer that refuses every fragment the world could draw.
    GlContext::get().clear(0.0f, 0.0f, 0.1f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    overlay.draw(GlContext::get().width(), GlContext::get().height());
    EXPECT_GT(countLit(block).inside, 60);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    drawOverDarkFrame();
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
}

TEST_F(TextOverlayTest, MissingFontLoadsNothingAndDrawsNothing) {
    TextOverlay missing;
    CoutCapture capture;
    EXPECT_FALSE(missing.load(dataDirectory, "NoSuchFont"));
    EXPECT_NE(capture.text().find("[ERROR] text overlay: font NoSuchFont not loaded"), std::string::npos);
    EXPECT_FALSE(missing.isLoaded());
    missing.setLines({"OOOO"});
    missing.show();
    GlContext::get().clear(0.0f, 0.0f, 0.1f);
    missing.draw(GlContext::get().width(), GlContext::get().height());
    const Lit lit = countLit(Area{0, 0, 0, 0});
    EXPECT_EQ(lit.outside, 0);
}

} // namespace
