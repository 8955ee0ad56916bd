#include "rendering/TextSign.h"

#include "definition/Token.h"

#include <cstdint>
#include <iostream>

namespace korvum {

bool TextSign::importDefinitionOFT(Token& glyph, int imageWidth, int imageHeight)
{
    const float width = static_cast<float>(imageWidth);
    const float height = static_cast<float>(imageHeight);

    int32_t value = 0;
    glyph.startAttributes();
    if (!glyph.getNextAttributeValueInt("Code", value)) {
        std::cout << "[ERROR] Glyph Code not defined !" << std::endl;
        return false;
    }
    code = static_cast<unsigned char>(value & 0xFF);

    int32_t x = 0;
    glyph.startAttributes();
    if (!glyph.getNextAttributeValueInt("X", x)) {
        std::cout << "[ERROR] Glyph X not defined !" << std::endl;
        return false;
    }
    uMin = static_cast<float>(x) / width;

    int32_t y = 0;
    glyph.startAttributes();
    if (!glyph.getNextAttributeValueInt("Y", y)) {
        std::cout << "[ERROR] Glyph Y not defined !" << std::endl;
        return false;
    }
    vMin = static_cast<float>(y) / height;

    int32_t sizeX = 0;
    glyph.startAttributes();
    if (!glyph.getNextAttributeValueInt("SizeX", sizeX)) {
        std::cout << "[ERROR] Glyph SizeX not defined !" << std::endl;
        return false;
    }
    uMax = static_cast<float>(x + sizeX) / width;

    int32_t sizeY = 0;
    glyph.startAttributes();
    if (!glyph.getNextAttributeValueInt("SizeY", sizeY)) {
        std::cout << "[ERROR] Glyph SizeY not defined !" << std::endl;
        return false;
    }
    vMax = static_cast<float>(y + sizeY) / height;
    return true;
}

} // namespace korvum
