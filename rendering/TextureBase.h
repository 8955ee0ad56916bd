#pragma once

#include "rendering/Texture.h"

#include <cstdint>
#include <string>

namespace korvum {

// A PNG image decoded to 8-bit RGBA and uploaded as a mipmapped 2D texture. The image's top
// row is the texture's first row (texture coordinate v = 0).
class TextureBase : public Texture {
    KORVUM_CLASS_NAME(TextureBase)

    TextureBase() = default;
    ~TextureBase() override;

    TextureBase(const TextureBase&) = delete;
    TextureBase& operator=(const TextureBase&) = delete;

    // Images with more pixels are refused before decoding (4 bytes each once decoded).
    static constexpr std::uint64_t maxPixels = std::uint64_t{4096} * 4096;

    // Refuses, before decoding it, an image larger than the context's largest texture side
    // or than maxPixels.
    bool load(const std::string& fileName);
    void activateDraw() override;
    void dump() const override;

    std::uint32_t getTextureName() const { return textureName; }
    std::uint32_t getWidth() const { return width; }
    std::uint32_t getHeight() const { return height; }

private:
    std::uint32_t textureName = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

} // namespace korvum
