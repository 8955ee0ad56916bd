#include "rendering/HiddenWindow.h"

#include "foundation/Log.h"
#include "rendering/EntryPoints.h"

#include <GLFW/glfw3.h>

namespace korvum {

namespace {

GLFWwindow* openWithProfile(int width, int height, const char* title, bool core) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    if (core) {
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    }
    return glfwCreateWindow(width, height, title, nullptr, nullptr);
}

} // namespace

GLFWwindow* HiddenWindow::open(int width, int height, const char* title) {
    if (glfwInit() != GLFW_TRUE) {
        return nullptr;
    }
    GLFWwindow* window = openWithProfile(width, height, title, true);
    if (window == nullptr) {
        window = openWithProfile(width, height, title, false);
    }
    if (window == nullptr) {
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    if (!EntryPoints::load()) {
        Log() << "[ERROR] OpenGL entry points missing";
        glfwDestroyWindow(window);
        return nullptr;
    }
    return window;
}

} // namespace korvum
