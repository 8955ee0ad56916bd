#include "rendering/BaseGL.h"

#include <GLFW/glfw3.h>

SwapIntervalFunction wglSwapIntervalEXT = nullptr;

bool BaseGL::init() {
    wglSwapIntervalEXT = nullptr;
    if (glfwGetCurrentContext() == nullptr) {
        return false;
    }
    wglSwapIntervalEXT = &glfwSwapInterval;
    return true;
}

void BaseGL::setVSync(bool on) {
    if (wglSwapIntervalEXT != nullptr) {
        wglSwapIntervalEXT(on ? 1 : 0);
    }
}
