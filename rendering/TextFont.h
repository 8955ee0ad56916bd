#pragma once

#include "foundation/ISerializable.h"
#include "rendering/TextSign.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class ShaderProgramBase;

namespace korvum {

class BaseParserElement;
class Texture;

// A bitmap font read from an ".oft" descriptor: its metrics, one sign per character and the
// glyph image, which the texture manager loads under the font's name.
class TextFont : public ISerializable {
    KORVUM_CLASS_NAME(TextFont)

    TextFont();
    ~TextFont() override;

    // The three stages of importOFT, each true on success.
    virtual bool importGlyphsOFT(BaseParserElement& glyphs);
    virtual bool importDefinition(BaseParserElement& definition);
    virtual bool importTexture();
    virtual void setShaderProgram(ShaderProgramBase* program) { shaderProgram = program; }
    // Reads directory + name + ".oft"; every failure is reported in two lines.
    virtual bool importOFT(const std::string& directory);

    // The sign of a character, or null.
    const TextSign* getSign(unsigned char character) const;
    // Stores the sign under its code, replacing (and freeing) the sign stored there.
    void addSign(std::unique_ptr<TextSign> sign);
    void releaseSigns();

    const std::string& getName() const { return name; }
    void setName(const std::string& fontName) { name = fontName; }
    int32_t getAscent() const { return ascent; }
    int32_t getDescent() const { return descent; }
    int32_t getPadding() const { return padding; }
    int32_t getImageWidth() const { return imageWidth; }
    int32_t getImageHeight() const { return imageHeight; }
    ShaderProgramBase* getShaderProgram() const { return shaderProgram; }
    Texture* getTexture() const { return texture; }
    std::size_t getSignCount() const { return signs.size(); }

private:
    // Before loading the descriptor's file name, afterwards its Name (also the image's name).
    std::string name;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t padding = 0;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    ShaderProgramBase* shaderProgram = nullptr; // not owned
    std::map<unsigned char, std::unique_ptr<TextSign>> signs;
    Texture* texture = nullptr; // owned by the texture manager
};

} // namespace korvum
