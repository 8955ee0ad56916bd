#include "rendering/TextFont.h"

#include "definition/BaseParserElement.h"
#include "definition/Module.h"
#include "definition/Parser.h"
#include "definition/TextFile.h"
#include "definition/Token.h"
#include "foundation/Log.h"
#include "rendering/TextureManager.h"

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
    Log::detail(*this) << "[Information] Attempting to open font descriptor: " << fileName;
    std::string text;
    if (!TextFile::read(fileName, text)) {
        Log() << "[ERROR] font descriptor not found" << fileName;
        return false;
    }
    if (text.empty()) {
        Log() << "[ERROR] font descriptor is empty " << fileName;
        return false;
    }

    // A failed parse keeps the elements read before the failure; they are used as they are.
    Parser parser;
    parser.parse(text);
    Module* root = parser.getModule();
    if (root == nullptr) {
        Log() << "[ERROR] font descriptor for OFT is illed-formed " << fileName;
        return false;
    }

    Token* definition = root->find("FontDefinition");
    if (definition == nullptr) {
        Log() << "[ERROR] font definition is missing in descriptor " << fileName;
        return false;
    }
    if (!importDefinition(*definition)) {
        Log() << "[ERROR] font definition is illed-formed " << fileName;
        return false;
    }

    Token* glyphs = root->find("Glyphs");
    if (glyphs == nullptr) {
        Log() << "[ERROR] Font Glyphs block is missing " << fileName;
        return false;
    }
    if (!importGlyphsOFT(*glyphs)) {
        Log() << "[ERROR] Font Glyphs block is ill formed " << fileName;
        return false;
    }

    if (!importTexture()) {
        Log() << "[ERROR] Texture not included " << fileName;
        return false;
    }
    return true;
}

bool TextFont::importDefinition(BaseParserElement& definition) {
    definition.startAttributes();
    if (!definition.getNextAttributeValueString("Name", name)) {
        Log() << "[ERROR] Font Name not defined !";
        return false;
    }
    // The image size divides every glyph coordinate: a size that is not positive would
    // give infinite or meaningless texture coordinates, so it counts as undefined.
    struct Metric {
        const char* name;
        int32_t& value;
        bool positive;
        const char* missing;
    };
    const Metric metrics[] = {
        {"Ascent", ascent, false, "[ERROR] Font ascent not defined !"},
        {"Descent", descent, false, "[ERROR] Font descent not defined !"},
        {"Padding", padding, false, "[ERROR] Font padding not defined !"},
        {"ImageWidth", imageWidth, true, "[ERROR] Font ImageWidth not defined !"},
        {"ImageHeight", imageHeight, true, "[ERROR] Font ImageHeight not defined !"},
    };
    for (const Metric& metric : metrics) {
        definition.startAttributes();
        if (!definition.getNextAttributeValueInt(metric.name, metric.value) ||
            (metric.positive && metric.value <= 0)) {
            Log() << metric.missing;
            return false;
        }
    }
    return true;
}

bool TextFont::importGlyphsOFT(BaseParserElement& glyphs) {
    glyphs.startAttributes();
    while (Token* glyph = glyphs.getNextAttribute("Glyph")) {
        auto sign = std::make_unique<TextSign>();
        if (!sign->importDefinitionOFT(*glyph, imageWidth, imageHeight)) {
            Log() << "[Error] Glyph is ill defined" << static_cast<char>(sign->code);
            return false;
        }
        addSign(std::move(sign));
    }
    return true;
}

bool TextFont::importTexture() {
    texture = TextureManager::getInstance()->getTexture(name);
    if (texture == nullptr) {
        Log() << "[ERROR] Font Texture not found: " << name << ".png";
        return false;
    }
    return true;
}

} // namespace korvum
