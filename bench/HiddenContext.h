#pragma once

#include <GLFW/glfw3.h>

#include "rendering/BaseGL.h"
#include "rendering/GLBaseStructure.h"
#include "rendering/OpenGLError.h"
#include "rendering/Shader.h"
#include "rendering/ShaderProgram.h"
#include "rendering/ShaderProgramManagerBase.h"
#include "rendering/TextureManager.h"

namespace benchsupport {

// A hidden 3.3 core window with a current context and the engine's entry points loaded, made
// once for the whole benchmark run; false when no context can be had.
inline bool hiddenContextReady(int size, const char* title) {
    static const bool ready = [size, title] {
        if (glfwInit() != GLFW_TRUE) {
            return false;
        }
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        GLFWwindow* window = glfwCreateWindow(size, size, title, nullptr, nullptr);
        if (window == nullptr) {
            return false;
        }
        glfwMakeContextCurrent(window);
        return BaseGL::init() && Shader::init() && ShaderProgram::init() && OpenGLError::init() &&
               GLBaseStructure::init() && korvum::ShaderProgramManagerBase::init() &&
               korvum::TextureManager::init();
    }();
    return ready;
}

} // namespace benchsupport
