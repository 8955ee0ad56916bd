#include "rendering/EntryPoints.h"

#include "rendering/BaseGL.h"
#include "rendering/GLBaseStructure.h"
#include "rendering/OpenGLError.h"
#include "rendering/Shader.h"
#include "rendering/ShaderProgram.h"
#include "rendering/ShaderProgramManagerBase.h"
#include "rendering/TextureManager.h"

namespace korvum {

bool EntryPoints::load() {
    return BaseGL::init() && Shader::init() && ShaderProgram::init() && OpenGLError::init() &&
           GLBaseStructure::init() && ShaderProgramManagerBase::init() && TextureManager::init();
}

} // namespace korvum
