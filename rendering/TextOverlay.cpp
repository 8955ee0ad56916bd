#include "rendering/TextOverlay.h"

#include "foundation/Log.h"
#include "geometry/Shape.h"
#include "geometry/Triangle.h"
#include "rendering/GLEntryPoint.h"
#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderProgramManager.h"
#include "rendering/TextFont.h"
#include "rendering/TextProvider.h"
#include "scene/Shape3D.h"

#include <algorithm>
#include <cmath>

namespace korvum {

namespace {

// Far enough that the program's fog leaves every pixel of any window at full ink.
constexpr float noFogStart = 1.0e7f;
constexpr float noFogEnd = 2.0e7f;
constexpr float lineGapRatio = 0.2f;

// Window pixels (y up from the bottom row) to clip space.
Matrix4D pixelProjection(int width, int height) {
    Matrix4D m;
    m.setI4();
    m.m[0] = 2.0f / static_cast<float>(width);
    m.m[5] = 2.0f / static_cast<float>(height);
    m.m[10] = -1.0f;
    m.m[12] = -1.0f;
    m.m[13] = -1.0f;
    return m;
}

float rightmostPoint(const Shape3D& message) {
    float right = 0.0f;
    for (const Triangle* triangle : message.getShape()->getTriangles()) {
        for (int i = 0; i < 3; ++i) {
            right = std::max(right, triangle->getPoint(i)->x);
        }
    }
    return right;
}

} // namespace

TextOverlay::TextOverlay() {
    view.setI4();
}

TextOverlay::~TextOverlay() = default;

bool TextOverlay::load(const std::string& directory, const std::string& fontName) {
    font.reset();
    program.reset();
    messages.clear();
    ShaderProgramManager* manager = ShaderProgramManager::getInstance();
    std::unique_ptr<ShaderProgram> made = manager != nullptr ? manager->createProgram("Text") : nullptr;
    if (!made) {
        Log() << "[ERROR] text overlay: no \"Text\" shader program";
        return false;
    }
    auto loaded = std::make_unique<TextFont>();
    loaded->setShaderProgram(static_cast<ShaderProgramBase*>(made.get()));
    loaded->setName(fontName);
    if (!loaded->importOFT(directory)) {
        Log() << "[ERROR] text overlay: font " << fontName << " not loaded";
        return false;
    }
    program = std::move(made);
    font = std::move(loaded);
    rebuild();
    return true;
}

void TextOverlay::setLines(const std::vector<std::string>& newLines) {
    if (newLines == lines) {
        return;
    }
    lines = newLines;
    rebuild();
}

void TextOverlay::setPosition(int left, int top) {
    x = left;
    y = top;
}

void TextOverlay::setLineHeight(int pixels) {
    if (pixels <= 0 || pixels == lineHeight) {
        return;
    }
    lineHeight = pixels;
    rebuild();
}

int TextOverlay::getWidth() const {
    float widest = 0.0f;
    for (const auto& message : messages) {
        if (message) {
            widest = std::max(widest, rightmostPoint(*message));
        }
    }
    return static_cast<int>(std::ceil(widest));
}

int TextOverlay::getHeight() const {
    if (lines.empty()) {
        return 0;
    }
    const float gap = static_cast<float>(lineHeight) * lineGapRatio;
    return static_cast<int>(
        std::ceil(static_cast<float>(lines.size()) * (static_cast<float>(lineHeight) + gap) - gap));
}

void TextOverlay::rebuild() {
    messages.clear();
    if (!font) {
        return;
    }
    TextProvider provider;
    provider.font = font.get();
    provider.baseSize = static_cast<float>(lineHeight);
    provider.lineWidth = 1.0e9f; // one line stays one line
    for (const std::string& line : lines) {
        messages.push_back(provider.createQuadMessage(line));
    }
}

void TextOverlay::draw(int windowWidth, int windowHeight) {
    if (!visible || !isLoaded() || windowWidth <= 0 || windowHeight <= 0) {
        return;
    }
    auto* base = static_cast<ShaderProgramBase*>(program.get());
    ShaderProgramManager::getInstance()->useProgram(base);
    projection = pixelProjection(windowWidth, windowHeight);
    base->setMatrixProjection(&projection);
    base->setMatrixView(&view);
    base->setCamera(&camera);
    base->setFogStart(noFogStart);
    base->setFogEnd(noFogEnd);

    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const float step = static_cast<float>(lineHeight) * (1.0f + lineGapRatio);
    // A line's quads stand on its baseline and grow upwards; pixel rows count from the bottom.
    float baseline = static_cast<float>(windowHeight - y - lineHeight);
    for (const auto& message : messages) {
        if (message) {
            Matrix4D* placement = message->getMatrixObjectChange();
            placement->setI4();
            placement->setPosition(static_cast<float>(x), baseline, 0.0f);
            message->changeMatrixObject();
            message->draw();
        }
        baseline -= step;
    }

    if (depthTest == GL_TRUE) {
        glEnable(GL_DEPTH_TEST);
    }
    if (blend != GL_TRUE) {
        glDisable(GL_BLEND);
    }
}

} // namespace korvum
