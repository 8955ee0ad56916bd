#include "rendering/GLEntryPoint.h"
#include "rendering/TextureBase.h"
#include "rendering/TextureManager.h"
#include "tests/rendering/DrawHelpers.h"
#include "tests/rendering/TempDirectory.h"
#include "tests/rendering/TestShaders.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"
#include "tests/support/PngClaiming.h"

#include <gmock/gmock.h>
#include <lodepng.h>

#include <array>
#include <filesystem>
#include <memory>

using korvum::Texture;
using korvum::TextureBase;
using korvum::TextureManager;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using testshaders::lines;

namespace {

constexpr unsigned side = 8;

// An 8x8 image in four quadrants: red top left, green top right, blue bottom left, white
// bottom right ("top" is the first row of the file).
std::vector<unsigned char> quadrants() {
    std::vector<unsigned char> rgba(side * side * 4);
    for (unsigned row = 0; row < side; ++row) {
        for (unsigned column = 0; column < side; ++column) {
            const bool top = row < side / 2;
            const bool left = column < side / 2;
            unsigned char* p = &rgba[(row * side + column) * 4];
            p[0] = (top && left) || (!top && !left) ? 255 : 0;
            p[1] = (top && !left) || (!top && !left) ? 255 : 0;
            p[2] = (!top) ? 255 : 0;
            p[3] = 255;
        }
    }
    return rgba;
}

class TextureTest : public GlTest {
protected:
    static void SetUpTestSuite() {
        files = std::make_unique<TempDirectory>("texture_test");
        directory = files->path();
        const auto image = quadrants();
        ASSERT_EQ(lodepng::encode((directory / "quadrants.png").string(), image, side, side), 0u);

        // The same quadrants as palette indices.
        lodepng::State palette;
        const unsigned char colours[4][4] = {
            {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
        for (const auto& c : colours) {
            lodepng_palette_add(&palette.info_png.color, c[0], c[1], c[2], c[3]);
            lodepng_palette_add(&palette.info_raw, c[0], c[1], c[2], c[3]);
        }
        palette.info_png.color.colortype = LCT_PALETTE;
        palette.info_png.color.bitdepth = 8;
        palette.info_raw.colortype = LCT_PALETTE;
        palette.info_raw.bitdepth = 8;
        palette.encoder.auto_convert = 0;
        std::vector<unsigned char> indices(side * side);
        for (unsigned row = 0; row < side; ++row) {
            for (unsigned column = 0; column < side; ++column) {
                indices[row * side + column] =
                    static_cast<unsigned char>((row < side / 2 ? 0 : 2) + (column < side / 2 ? 0 : 1));
            }
        }
        std::vector<unsigned char> png;
        ASSERT_EQ(lodepng::encode(png, indices, side, side, palette), 0u);
        ASSERT_EQ(lodepng::save_file(png, (directory / "palette.png").string()), 0u);

        // Grey levels 0, 85, 170, 255 in the four quadrants.
        std::vector<unsigned char> grey(side * side);
        for (std::size_t i = 0; i < grey.size(); ++i) {
            grey[i] = static_cast<unsigned char>(85 * (indices[i] == 0   ? 0
                                                       : indices[i] == 1 ? 1
                                                       : indices[i] == 2 ? 2
                                                                         : 3));
        }
        ASSERT_EQ(lodepng::encode((directory / "grey.png").string(), grey, side, side, LCT_GREY, 8), 0u);

        files->write("broken.png", "not a png");
    }

    static void TearDownTestSuite() { files.reset(); }

    void SetUp() override {
        GlTest::SetUp();
        TextureManager::getInstance()->setPath(directory.string() + "/");
    }

    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

    // Draws the texture on a quad over the whole view whose top corners carry v = 0, and
    // returns the colour of the centre of each quadrant of the view: top left, top right,
    // bottom left, bottom right.
    std::array<std::uint32_t, 4> drawnQuadrants(Texture* texture) {
        auto program = testdraw::identityProgram(testshaders::texturedVertex, testshaders::texturedFragment);
        EXPECT_NE(program, nullptr);
        if (program == nullptr) {
            return {};
        }
        CoutCapture quiet;
        program->setTextureSampler(0);
        GLBaseStructure quad;
        testdraw::make(quad, {{-1, 1, 0, 0}, {1, 1, 1, 0}, {-1, -1, 0, 1}, {1, -1, 1, 1}},
                       {0, 2, 1, 1, 2, 3});
        const GlContext& context = GlContext::get();
        context.clear(0.0f, 0.0f, 0.0f);
        texture->activateDraw();
        quad.draw();
        glBindTexture(GL_TEXTURE_2D, 0);
        program->unUse();
        const int w = context.width();
        const int h = context.height();
        return {context.pixel(w / 4, 3 * h / 4), context.pixel(3 * w / 4, 3 * h / 4),
                context.pixel(w / 4, h / 4), context.pixel(3 * w / 4, h / 4)};
    }

    static std::unique_ptr<TempDirectory> files;
    static std::filesystem::path directory;
};

std::unique_ptr<TempDirectory> TextureTest::files;
std::filesystem::path TextureTest::directory;

} // namespace

TEST_F(TextureTest, LoadPrintsDecodingAndTheTextureName) {
    TextureBase texture;
    const std::string file = (directory / "quadrants.png").string();
    CoutCapture out;
    ASSERT_TRUE(texture.load(file));
    EXPECT_THAT(lines(out.text()),
                ElementsAre("[Information] image " + file + " loaded and decodded",
                            "[Information] texture ID: " + std::to_string(texture.getTextureName())));
    EXPECT_NE(texture.getTextureName(), 0u);
    EXPECT_EQ(texture.getWidth(), side);
    EXPECT_EQ(texture.getHeight(), side);
}

TEST_F(TextureTest, TextureIsMipmappedWithLinearFilters) {
    TextureBase texture;
    CoutCapture quiet;
    ASSERT_TRUE(texture.load((directory / "quadrants.png").string()));
    texture.activateDraw();
    GLint minFilter = 0;
    GLint magFilter = 0;
    GLint lastLevelWidth = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &lastLevelWidth);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(lastLevelWidth, 1); // 8, 4, 2, 1
}

TEST_F(TextureTest, QuadWithVZeroOnTopShowsTheImageUpright) {
    CoutCapture quiet;
    Texture* texture = TextureManager::getInstance()->getTexture("quadrants");
    ASSERT_NE(texture, nullptr);
    EXPECT_THAT(drawnQuadrants(texture), ElementsAre(0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFFFFFFu));
}

TEST_F(TextureTest, PaletteAndGreyImagesLoadAsRGBA) {
    CoutCapture quiet;
    Texture* palette = TextureManager::getInstance()->getTexture("palette");
    Texture* grey = TextureManager::getInstance()->getTexture("grey");
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(grey, nullptr);
    EXPECT_THAT(drawnQuadrants(palette), ElementsAre(0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFFFFFFu));
    EXPECT_THAT(drawnQuadrants(grey), ElementsAre(0x000000FFu, 0x555555FFu, 0xAAAAAAFFu, 0xFFFFFFFFu));
}

TEST_F(TextureTest, SecondRequestReturnsTheSameTextureSilently) {
    TextureManager* manager = TextureManager::getInstance();
    Texture* first = nullptr;
    {
        CoutCapture out;
        first = manager->getTexture("quadrants");
    }
    ASSERT_NE(first, nullptr);
    CoutCapture out;
    EXPECT_EQ(manager->getTexture("quadrants"), first);
    EXPECT_EQ(manager->createTextureBase("quadrants"), first);
    EXPECT_EQ(out.text(), "");
}

TEST_F(TextureTest, MissingOrBrokenFileGivesThreeLinesEveryTime) {
    TextureManager* manager = TextureManager::getInstance();
    for (const char* name : {"missing", "broken"}) {
        const std::string file = (directory / name).string() + ".png";
        for (int attempt = 0; attempt < 2; ++attempt) {
            CoutCapture out;
            EXPECT_EQ(manager->getTexture(name), nullptr);
            EXPECT_THAT(lines(out.text()), ElementsAre(StartsWith("[ERROR] decoder error "),
                                                       std::string("[ERROR] Texture not loaded: ") + name,
                                                       "[ERROR] filename information: " + file))
                << name << " attempt " << attempt;
        }
    }
    CoutCapture out;
    ASSERT_EQ(manager->getTexture("missing"), nullptr);
    const unsigned missingCode = 78; // LodePNG: failed to open file for reading
    EXPECT_EQ(lines(out.text())[0], "[ERROR] decoder error " + std::to_string(missingCode) + ": " +
                                        lodepng_error_text(missingCode));
}

TEST_F(TextureTest, ImagesLargerThanATextureMayBeAreRefusedFromTheirHeader) {
    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    ASSERT_GT(largestSide, 0);
    struct Case {
        const char* name;
        unsigned width;
        unsigned height;
    };
    const unsigned beyondSide = static_cast<unsigned>(largestSide) + 1;
    // 16000 x 16000 fits the side of most contexts; its 1 GB of pixels is what is refused.
    for (const Case& c : {Case{"wide", beyondSide, 1}, Case{"huge", 16000, 16000}}) {
        SCOPED_TRACE(c.name);
        const std::string file = (directory / c.name).string() + ".png";
        files->write(std::string(c.name) + ".png", pngClaiming(c.width, c.height));
        CoutCapture out;
        EXPECT_EQ(TextureManager::getInstance()->getTexture(c.name), nullptr);
        EXPECT_THAT(lines(out.text()),
                    ElementsAre("[ERROR] image " + file + " of " + std::to_string(c.width) + " x " +
                                    std::to_string(c.height) +
                                    " pixels is larger than a texture may be here (" +
                                    std::to_string(largestSide) + " a side, 16777216 pixels)",
                                std::string("[ERROR] Texture not loaded: ") + c.name,
                                "[ERROR] filename information: " + file));
    }
}
