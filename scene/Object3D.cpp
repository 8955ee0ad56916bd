#include "scene/Object3D.h"

#include <GL/gl.h>

#include <iostream>
#include <string>

#include "foundation/Log.h"
#include "rendering/GLBaseStructure.h"
#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderProgramManager.h"
#include "rendering/Texture.h"

namespace korvum {

Object3D::Object3D() : structure(new GLBaseStructure()) {}

Object3D::Object3D(const Object3D& source)
    : IObject3D(source), structure(new GLBaseStructure()), shaderProgram(source.shaderProgram),
      texture(source.texture), age(source.age) {}

Object3D::~Object3D() {
    releaseStructure();
}

bool Object3D::load(std::istream& is) {
    bool result = IObject3D::load(is);
    std::string programName;
    is >> programName;
    ShaderProgramManager* manager = ShaderProgramManager::getInstance();
    ShaderProgramBase* program = nullptr;
    if (manager && !programName.empty()) {
        program = static_cast<ShaderProgramBase*>(manager->getProgram(programName));
    }
    if (!program) {
        Log() << "[Error] ShaderType not found in Object3D";
        result = false;
    }
    setShaderProgram(program);
    return result;
}

bool Object3D::save(std::ostream& os) {
    bool result = IObject3D::save(os);
    os << (shaderProgram ? shaderProgram->getCodeName() : std::string()) << std::endl;
    return result;
}

bool Object3D::make() {
    if (ShaderProgramManager* manager = ShaderProgramManager::getInstance()) {
        manager->useProgram(shaderProgram);
    }
    return true;
}

void Object3D::draw() {
    // Without a program there is nothing to draw with.
    if (!visible || !shaderProgram) {
        return;
    }
    ShaderProgramManager::getInstance()->useProgram(shaderProgram);
    prepareDrawMatrix();
    if (!structure) {
        return;
    }
    if (texture) {
        shaderProgram->setTextureSampler(0);
        texture->activateDraw();
    }
    shaderProgram->setTimeElapse(age);
    if (twoSided) {
        glDisable(GL_CULL_FACE);
    }
    structure->draw();
    if (twoSided) {
        glEnable(GL_CULL_FACE);
    }
}

void Object3D::setAge(float value) {
    age = value;
}

void Object3D::prepareDrawMatrix() {
    if (shaderProgram) {
        shaderProgram->setMatrixObject(matrixObject);
    }
}

void Object3D::setShaderProgram(ShaderProgramBase* program) {
    shaderProgram = program;
    if (structure) {
        structure->setShaderProgram(program);
    }
}

void Object3D::setTexture(Texture* value) {
    texture = value;
}

void Object3D::releaseStructure() {
    delete structure;
    structure = nullptr;
}

} // namespace korvum
