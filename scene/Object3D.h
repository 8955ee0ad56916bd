#pragma once

#include "scene/IObject3D.h"

class GLBaseStructure;
class ShaderProgramBase;

namespace korvum {

class Texture;

// A drawable scene object: its own GPU structure, drawn with a shader program and an
// optional texture that belong to their managers.
class Object3D : public IObject3D {
    KORVUM_CLASS_NAME(Object3D)

    Object3D();
    // GPU data is never shared by a copy: the copy starts with an empty structure.
    Object3D(const Object3D& source);
    ~Object3D() override;

    bool load(std::istream& is) override;
    bool save(std::ostream& os) override;
    bool make() override;
    void draw() override;
    void setAge(float age) override;

    virtual void prepareDrawMatrix();
    virtual void setShaderProgram(ShaderProgramBase* program);
    virtual void setTexture(Texture* texture);

    void releaseStructure();

    GLBaseStructure* getStructure() const { return structure; }
    ShaderProgramBase* getShaderProgram() const { return shaderProgram; }
    Texture* getTexture() const { return texture; }
    float getAge() const { return age; }

    bool twoSided = false;

protected:
    GLBaseStructure* structure;
    ShaderProgramBase* shaderProgram = nullptr;
    Texture* texture = nullptr;
    float age = 0.0f;
};

} // namespace korvum
