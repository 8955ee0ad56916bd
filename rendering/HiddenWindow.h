#pragma once

struct GLFWwindow;

namespace korvum {

// The engine's start without a visible window, for tests, benchmarks and fuzzers: a hidden
// GLFW window with a current OpenGL 3.3 core context (a compatibility context where core is
// not offered) and the engine's entry points loaded. Pair it with Application3D::initScene
// to start an application on it.
class HiddenWindow {
public:
    // Initialises GLFW, opens the window and makes its context current; null when GLFW, the
    // display or OpenGL 3.3 is missing. The window is the caller's; it is usually kept until
    // the process ends.
    static GLFWwindow* open(int width, int height, const char* title);
};

} // namespace korvum
