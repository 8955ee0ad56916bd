#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace korvum {

class Texture;
class TextureBase;

// Loads each texture from path + name + ".png" on first request and keeps it for the rest
// of the run; the manager owns every texture.
class TextureManager : public Object {
    KORVUM_CLASS_NAME(TextureManager)

    static TextureManager* getInstance();

    // Loads the mipmap and texture-unit entry points; needs a current context.
    static bool init();
    static void glGenerateMipmap(std::uint32_t target);
    static void glActiveTexture(std::uint32_t unit);

    ~TextureManager() override;

    // The texture known under the name (file name without directory and ".png"), loaded on
    // first request; null when it cannot be loaded, and a later request tries again.
    Texture* getTexture(const std::string& name);
    // Loads the texture and stores it; null on failure.
    TextureBase* createTextureBase(const std::string& name);

    void setPath(const std::string& directory) { path = directory; }
    const std::string& getPath() const { return path; }

    void dump() const override;

    static TextureManager* instance;

private:
    TextureManager() = default;

    // The directory of the texture files, with its final separator.
    std::string path;

    std::map<std::string, std::unique_ptr<Texture>> textures;
};

} // namespace korvum
