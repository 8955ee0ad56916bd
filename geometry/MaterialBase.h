#pragma once

#include "geometry/Material.h"

class ShaderProgramBase;

namespace korvum {

class Texture;

// A material that hands a shader program and a texture to the objects built with it.
// Both are owned by their managers; the material only refers to them.
class MaterialBase : public Material {
    KORVUM_CLASS_NAME(MaterialBase)

    MaterialBase() = default;
    explicit MaterialBase(std::string name) : Material(std::move(name)) {}

    Texture* getTexture() const { return texture; }
    void setTexture(Texture* newTexture) { texture = newTexture; }
    ShaderProgramBase* getShaderProgram() const { return shaderProgram; }
    void setShaderProgram(ShaderProgramBase* program) { shaderProgram = program; }

private:
    Texture* texture = nullptr;
    ShaderProgramBase* shaderProgram = nullptr;
};

} // namespace korvum
