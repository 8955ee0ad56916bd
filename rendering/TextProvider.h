#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace korvum {

class Shape3D;
class TextFont;

// Lays a line of text out as textured quads cut from a bitmap font, in the x-y plane from
// the origin, sized relative to the font's "O" and wrapped below at lineWidth.
class TextProvider : public Object {
    KORVUM_CLASS_NAME(TextProvider)

    static constexpr float lineThicknessRatioDefault = 1.5f;
    static constexpr float baseSizeDefault = 0.1f;
    static constexpr int64_t lineLengthDefault = 50;

    TextProvider();

    // A made shape object (the OpenGL context must be current) with one quad per character,
    // or null for an empty text or an unusable font.
    std::unique_ptr<Shape3D> createQuadMessage(const std::string& text);

    TextFont* font = nullptr;         // not owned
    float baseSize = baseSizeDefault; // height in world units that "O" gets
    int64_t lineLength = lineLengthDefault;
    float lineWidth = baseSizeDefault * lineLengthDefault;
    float lineThickness = baseSizeDefault * lineThicknessRatioDefault;
    float lineThicknessRatio = lineThicknessRatioDefault;
    // When set, a line breaks at the blank before a word that would pass lineWidth (a word
    // longer than a line still breaks inside); by default it breaks between any two signs.
    bool wrapBetweenWords = false;
};

} // namespace korvum
