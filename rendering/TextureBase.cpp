#include "rendering/TextureBase.h"

#include "foundation/Log.h"
#include "rendering/GLEntryPoint.h"
#include "rendering/TextureManager.h"

#include <lodepng.h>

#include <vector>

namespace korvum {

TextureBase::~TextureBase() {
    if (textureName != 0) {
        glDeleteTextures(1, &textureName);
    }
}

bool TextureBase::load(const std::string& fileName) {
    std::vector<unsigned char> pixels;
    unsigned decodedWidth = 0;
    unsigned decodedHeight = 0;
    const unsigned error = lodepng::decode(pixels, decodedWidth, decodedHeight, fileName);
    if (error != 0) {
        Log() << "[ERROR] decoder error " << error << ": " << lodepng_error_text(error);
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
