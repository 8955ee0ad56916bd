#include "rendering/TextProvider.h"

#include "foundation/Log.h"
#include "foundation/Vector4D.h"
#include "geometry/Shape.h"
#include "geometry/TriangleTextured.h"
#include "rendering/TextFont.h"
#include "scene/Shape3D.h"

namespace korvum {

TextProvider::TextProvider() = default;

std::unique_ptr<Shape3D> TextProvider::createQuadMessage(const std::string& text) {
    if (text.empty()) {
        return nullptr;
    }
    if (font == nullptr) {
        Log() << "[Warning] font is not set on provider no shape message will be generated";
        return nullptr;
    }
    const TextSign* shield = font->getSign('?');
    if (shield == nullptr) {
        Log() << "[ERROR] font shield sign (i.e. '?') not found";
        return nullptr;
    }
    const TextSign* reference = font->getSign('O');
    if (reference == nullptr) {
        Log() << "[ERROR] font reference sign  (i.e. 'O') not found";
        return nullptr;
    }
    const float referenceWidth = reference->uMax - reference->uMin;
    const float referenceHeight = reference->vMax - reference->vMin;

    auto message = std::make_unique<Shape3D>();
    Shape* shape = new Shape();
    message->setShape(shape);

    auto signOf = [&](unsigned char c) {
        const TextSign* sign = font->getSign(c);
        return sign != nullptr ? sign : shield;
    };
    auto widthOf = [&](const TextSign* sign) {
        return (sign->uMax - sign->uMin) * baseSize / referenceWidth;
    };
    // The width of the word that starts at index i: up to the next blank, bytes above 127 skipped.
    auto wordWidth = [&](std::size_t i) {
        float width = 0.0f;
        for (; i < text.size() && text[i] != ' '; ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            width += c < 128 ? widthOf(signOf(c)) : 0.0f;
        }
        return width;
    };

    float x = 0.0f;
    float y = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char character = text[i];
        const unsigned char c = static_cast<unsigned char>(character);
        if (c >= 128) {
            Log() << "[Warning] Char out of bounds :";
            continue;
        }
        Log::detail(*this) << "[Information] Char: " << character << " / " << static_cast<int>(c);
        const TextSign* sign = signOf(c);
        const float w = widthOf(sign);
        if (wrapBetweenWords && c == ' ') {
            if (x + w > lineWidth) {
                // The blank where a line breaks is not drawn: the next word starts the line.
                x = 0.0f;
                y -= lineThickness;
                continue;
            }
        } else if (wrapBetweenWords && x > 0.0f && (i == 0 || text[i - 1] == ' ') &&
                   x + wordWidth(i) > lineWidth) {
            x = 0.0f;
            y -= lineThickness;
        }
        if (x + w > lineWidth) {
            x = 0.0f;
            y -= lineThickness;
        }
        const float h = baseSize * (sign->vMax - sign->vMin) / referenceHeight;

        // Corners counter-clockwise from the bottom left; v grows downwards in the image.
        const Vector4D a(x, y, 0.0f, 1.0f);
        const Vector4D b(x + w, y, 0.0f, 1.0f);
        const Vector4D cTop(x + w, y + h, 0.0f, 1.0f);
        const Vector4D d(x, y + h, 0.0f, 1.0f);
        const Vector4D ua(sign->uMin, sign->vMax, 0.0f, 0.0f);
        const Vector4D ub(sign->uMax, sign->vMax, 0.0f, 0.0f);
        const Vector4D uc(sign->uMax, sign->vMin, 0.0f, 0.0f);
        const Vector4D ud(sign->uMin, sign->vMin, 0.0f, 0.0f);
        TriangleTextured::addShapeQuad(shape, a, b, cTop, d, nullptr, false, nullptr, nullptr, nullptr,
                                       nullptr, &ua, &ub, &uc, &ud);
        x += w;
    }

    message->setTexture(font->getTexture());
    message->setShaderProgram(font->getShaderProgram());
    message->make();
    return message;
}

} // namespace korvum
