#pragma once

#include "foundation/ISerializable.h"

namespace korvum {

class Token;

// One glyph of a bitmap font: its character and its rectangle in the font image, in texture
// coordinates (v grows downwards through the image).
class TextSign : public ISerializable {
    KORVUM_CLASS_NAME(TextSign)

    // Reads Code, X, Y, SizeX and SizeY from a Glyph element of a font descriptor and
    // converts the cell to texture coordinates of an image of the given size. Stops with
    // false at the first attribute that is missing or not a number.
    bool importDefinitionOFT(Token& glyph, int imageWidth, int imageHeight);

    unsigned char code = 0;
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 1.0f;
    float vMax = 1.0f;
};

} // namespace korvum
