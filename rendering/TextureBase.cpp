#include "rendering/TextureBase.h"

#include "rendering/GLEntryPoint.h"
#include "rendering/TextureManager.h"

#include "foundation/DataFile.h"
#include "foundation/Log.h"

#include <lodepng.h>

#include <cstdint>
#include <vector>

namespace korvum {

TextureBase::~TextureBase() {
    if (textureName != 0) {
        glDeleteTextures(1, &textureName);
    }
}

namespace {

// The decoder's code for a file it cannot open.
constexpr unsigned fileNotOpened = 78;

void printDecoderError(unsigned error) {
    Log() << "[ERROR] decoder error " << error << ": " << lodepng_error_text(error);
}

} // namespace

bool TextureBase::load(const std::string& fileName) {
    std::string file;
    const DataFile::Result read = DataFile::read(fileName, DataFile::imageLimit, file);
    if (read != DataFile::Result::Read) {
        if (read == DataFile::Result::Missing) {
            printDecoderError(fileNotOpened);
        }
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    // The size comes from the header, before anything is decoded.
    unsigned decodedWidth = 0;
    unsigned decodedHeight = 0;
    lodepng::State header;
    unsigned error = lodepng_inspect(&decodedWidth, &decodedHeight, &header, bytes, file.size());
    if (error != 0) {
        printDecoderError(error);
        return false;
    }
    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    const std::uint64_t pixelCount = std::uint64_t{decodedWidth} * decodedHeight;
    if (decodedWidth > static_cast<unsigned>(largestSide) ||
        decodedHeight > static_cast<unsigned>(largestSide) || pixelCount > maxPixels) {
        Log() << "[ERROR] image " << fileName << " of " << decodedWidth << " x " << decodedHeight
              << " pixels is larger than a texture may be here (" << largestSide << " a side, " << maxPixels
              << " pixels)";
        return false;
    }
    std::vector<unsigned char> pixels;
    error = lodepng::decode(pixels, decodedWidth, decodedHeight, bytes, file.size());
    if (error != 0) {
        printDecoderError(error);
        return false;
    }
    width = decodedWidth;
    height = decodedHeight;
    Log() << "[Information] image " << fileName << " loaded and decodded";

    // Loading again replaces the earlier texture object instead of leaking it.
    if (textureName != 0) {
        glDeleteTextures(1, &textureName);
    }
    glGenTextures(1, &textureName);
    Log() << "[Information] texture ID: " << textureName;

    TextureManager::glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureName);
    // Rows are tightly packed RGBA, uploaded in file order.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    TextureManager::glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void TextureBase::activateDraw() {
    glBindTexture(GL_TEXTURE_2D, textureName);
}

void TextureBase::dump() const {
    Log() << "texture: " << textureName << " width: " << width << " height: " << height;
}

} // namespace korvum
