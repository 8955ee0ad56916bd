#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace korvum {
class IClone3D;
class IModel3D;
} // namespace korvum

namespace viewer {

// One OBJ model loaded through the engine's model manager, as a model named after its file,
// with the levels of detail the manager generates for it.
class ViewedModel {
public:
    // Largest model file read.
    static constexpr std::size_t fileSizeLimit = 512u * 1024u * 1024u;

    // Whether the file can be a model at all (a regular, readable file, a name without blanks);
    // error says why not. Needs no OpenGL context.
    static bool checkFile(const std::string& file, std::string& error);

    // Loads the file and the material file beside it (same name, ".mtl"); textures the materials
    // name are looked up beside the model too. The OpenGL context must be current and the
    // shader program manager set up. False, with error set, when no model came out of it (the
    // loader's own messages tell where the file is broken).
    bool load(const std::string& file, std::string& error);

    const std::string& getName() const { return name; }
    // Level 0 and the generated levels: 1 to 4. A model made of textured shapes has no
    // generated levels (their reduction is not supported).
    int getLevelCount() const;
    // Triangles of one level, 0 for a level the model does not have.
    std::size_t getTriangleCount(int level) const;
    // A new clone showing one level (0 to getLevelCount() - 1); the caller owns it.
    std::unique_ptr<korvum::IClone3D> createClone(int level) const;

private:
    korvum::IModel3D* model = nullptr; // owned by the model manager
    std::string name;
};

} // namespace viewer
