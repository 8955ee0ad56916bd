#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

// Looks an OpenGL entry point up by name in the current context and stores it in pointer
// (null when the context does not offer it). Returns whether it was found.
template <typename Function> bool lookUpEntryPoint(Function& pointer, const char* name) {
    pointer = reinterpret_cast<Function>(glfwGetProcAddress(name));
    return pointer != nullptr;
}
