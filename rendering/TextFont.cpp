#include "rendering/TextFont.h"

#include "definition/BaseParserElement.h"
#include "definition/Module.h"
#include "definition/Parser.h"
#include "definition/TextFile.h"
#include "definition/Token.h"
#include "rendering/TextureManager.h"

#include <iostream>

namespace korvum {

TextFont::TextFont() = default;

TextFont::~TextFont() = default;

const TextSign* TextFont::getSign(unsigned char character) const {
    const auto found = signs.find(character);
    return found == signs.end() ? nullptr : found->second.get();
}

void TextFont::addSign(std::unique_ptr<TextSign> sign) {
    if (sign) {
        const unsigned char code = sign->code;
        signs[code] = std::move(sign);
    }
}

void TextFont::releaseSigns() {
    signs.clear();
}

bool TextFont::importOFT(const std::string& directory) {
    const std::string fileName = directory + name + ".oft";
    if (verbose) {
        std::cout << "[Information] Attempting to open font descriptor: " << fileName << std::endl;
    }
    std::string text;
    if (!TextFile::read(fileName, text)) {
        std::cout << "[ERROR] font descriptor not found" << fileName << std::endl;
        return false;
    }
    if (text.empty()) {
        std::cout << "[ERROR] font descriptor is empty " << fileName << std::endl;
        return false;
    }

    // A failed parse keeps the elements read before the failure; they are used as they are.
    Parser parser;
    parser.parse(text);
    Module* root = parser.getModule();
    if (root == nullptr) {
        std::cout << "[ERROR] font descriptor for OFT is illed-formed " << fileName << std::endl;
        return false;
    }

    root->startAttributes();
    Token* definition = root->getNextAttribute("FontDefinition");
    if (definition == nullptr) {
        std::cout << "[ERROR] font definition is missing in descriptor " << fileName << std::endl;
        return false;
    }
    if (!importDefinition(*definition)) {
        std::cout << "[ERROR] font definition is illed-formed " << fileName << std::endl;
        return false;
    }

    root->startAttributes();
    Token* glyphs = root->getNextAttribute("Glyphs");
    if (glyphs == nullptr) {
        std::cout << "[ERROR] Font Glyphs block is missing " << fileName << std::endl;
        return false;
    }
    if (!importGlyphsOFT(*glyphs)) {
        std::cout << "[ERROR] Font Glyphs block is ill formed " << fileName << std::endl;
        return false;
    }

    if (!importTexture()) {
        std::cout << "[ERROR] Texture not included " << fileName << std::endl;
        return false;
    }
    return true;
}

bool TextFont::importDefinition(BaseParserElement& definition) {
    definition.startAttributes();
    if (!definition.getNextAttributeValueString("Name", name)) {
        std::cout << "[ERROR] Font Name not defined !" << std::endl;
        return false;
    }
    definition.startAttributes();
    if (!definition.getNextAttributeValueInt("Ascent", ascent)) {
        std::cout << "[ERROR] Font ascent not defined !" << std::endl;
        return false;
    }
    definition.startAttributes();
    if (!definition.getNextAttributeValueInt("Descent", descent)) {
        std::cout << "[ERROR] Font descent not defined !" << std::endl;
        return false;
    }
    definition.startAttributes();
    if (!definition.getNextAttributeValueInt("Padding", padding)) {
        std::cout << "[ERROR] Font padding not defined !" << std::endl;
        return false;
    }
    // The image size divides every glyph coordinate: a size that is not positive would
    // give infinite or meaningless texture coordinates, so it counts as undefined.
    definition.startAttributes();
    if (!definition.getNextAttributeValueInt("ImageWidth", imageWidth) || imageWidth <= 0) {
        std::cout << "[ERROR] Font ImageWidth not defined !" << std::endl;
        return false;
    }
    definition.startAttributes();
    if (!definition.getNextAttributeValueInt("ImageHeight", imageHeight) || imageHeight <= 0) {
        std::cout << "[ERROR] Font ImageHeight not defined !" << std::endl;
        return false;
    }
    return true;
}

bool TextFont::importGlyphsOFT(BaseParserElement& glyphs) {
    glyphs.startAttributes();
    while (Token* glyph = glyphs.getNextAttribute("Glyph")) {
        auto sign = std::make_unique<TextSign>();
        if (!sign->importDefinitionOFT(*glyph, imageWidth, imageHeight)) {
            std::cout << "[Error] Glyph is ill defined" << static_cast<char>(sign->code) << std::endl;
            return false;
        }
        addSign(std::move(sign));
    }
    return true;
}

bool TextFont::importTexture() {
    texture = TextureManager::getInstance()->getTexture(name);
    if (texture == nullptr) {
        std::cout << "[ERROR] Font Texture not found: " << name << ".png" << std::endl;
        return false;
    }
    return true;
}

} // namespace korvum
