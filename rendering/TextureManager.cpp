#include "rendering/TextureManager.h"

#include "foundation/Log.h"
#include "rendering/GLEntryPoint.h"
#include "rendering/TextureBase.h"

namespace korvum {

PFNGLGENERATEMIPMAPPROC pglGenerateMipmap = nullptr;
PFNGLACTIVETEXTUREPROC pglActiveTexture = nullptr;

// Textures live for the whole run: the instance is never destroyed, so no texture is
// deleted after the OpenGL context has gone.
TextureManager* TextureManager::instance = nullptr;

TextureManager* TextureManager::getInstance() {
    if (instance == nullptr) {
        instance = new TextureManager();
    }
    return instance;
}

bool TextureManager::init() {
    pglGenerateMipmap = nullptr;
    pglActiveTexture = nullptr;
    if (!lookUpEntryPoint(pglGenerateMipmap, "glGenerateMipmap")) {
        Log() << "[ERROR] generateMipmap function not found";
        return false;
    }
    return lookUpEntryPoint(pglActiveTexture, "glActiveTexture");
}

void TextureManager::glGenerateMipmap(std::uint32_t target) {
    pglGenerateMipmap(target);
}

void TextureManager::glActiveTexture(std::uint32_t unit) {
    pglActiveTexture(unit);
}

TextureManager::~TextureManager() = default;

Texture* TextureManager::getTexture(const std::string& name) {
    const auto found = textures.find(name);
    if (found != textures.end()) {
        return found->second.get();
    }
    return createTextureBase(name);
}

TextureBase* TextureManager::createTextureBase(const std::string& name) {
    // A stored texture is never replaced: users hold pointers to it.
    const auto stored = textures.find(name);
    if (stored != textures.end()) {
        return dynamic_cast<TextureBase*>(stored->second.get());
    }
    const std::string fileName = path + name + ".png";
    auto texture = std::make_unique<TextureBase>();
    if (!texture->load(fileName)) {
        Log() << "[ERROR] Texture not loaded: " << name;
        Log() << "[ERROR] filename information: " << fileName;
        return nullptr;
    }
    TextureBase* loaded = texture.get();
    textures[name] = std::move(texture);
    return loaded;
}

void TextureManager::dump() const {
    Log() << "path: " << path;
    for (const auto& [name, texture] : textures) {
        Log() << "texture: " << name;
        texture->dump();
    }
}

} // namespace korvum
