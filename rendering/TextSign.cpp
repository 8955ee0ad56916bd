#include "rendering/TextSign.h"

#include "definition/Token.h"
#include "foundation/Log.h"

#include <cstdint>

namespace korvum {

namespace {

// One integer of the glyph, looked up from its first attribute; a missing or non-numeric
// value is reported. "Y" is reported like the others.
bool readGlyphValue(Token& glyph, const char* name, int32_t& out) {
    glyph.startAttributes();
    if (glyph.getNextAttributeValueInt(name, out)) {
        return true;
    }
    Log() << "[ERROR] Glyph " << name << " not defined !";
    return false;
}

} // namespace

bool TextSign::importDefinitionOFT(Token& glyph, int imageWidth, int imageHeight) {
    const float width = static_cast<float>(imageWidth);
    const float height = static_cast<float>(imageHeight);
    int32_t value = 0, x = 0, y = 0, sizeX = 0, sizeY = 0;

    if (!readGlyphValue(glyph, "Code", value)) {
        return false;
    }
    code = static_cast<unsigned char>(value & 0xFF);
    if (!readGlyphValue(glyph, "X", x)) {
        return false;
    }
    uMin = static_cast<float>(x) / width;
    if (!readGlyphValue(glyph, "Y", y)) {
        return false;
    }
    vMin = static_cast<float>(y) / height;
    if (!readGlyphValue(glyph, "SizeX", sizeX)) {
        return false;
    }
    // Summed in 64 bits: a descriptor may hold any 32-bit values.
    uMax = static_cast<float>(static_cast<int64_t>(x) + sizeX) / width;
    if (!readGlyphValue(glyph, "SizeY", sizeY)) {
        return false;
    }
    vMax = static_cast<float>(static_cast<int64_t>(y) + sizeY) / height;
    return true;
}

} // namespace korvum
