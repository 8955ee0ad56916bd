#include "rendering/ShaderProgramManagerBase.h"

#include "rendering/ShaderProgramBase.h"

namespace korvum {

bool ShaderProgramManagerBase::init() {
    // The manager lives for the whole run and is never destroyed: its programs must not
    // outlive the OpenGL context in a static destructor.
    if (single == nullptr) {
        single = new ShaderProgramManagerBase();
    }
    return true;
}

std::unique_ptr<ShaderProgram> ShaderProgramManagerBase::instantiateProgram() {
    return std::make_unique<ShaderProgramBase>();
}

} // namespace korvum
