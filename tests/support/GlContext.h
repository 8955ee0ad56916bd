#pragma once

// The shared OpenGL test fixture: one hidden GLFW window with a current OpenGL 3.3 core
// context (a compatibility context where core is unavailable), made once per test binary
// and kept until the process ends. When it is made, the engine's entry points are loaded in
// the order of the graphics start-up (BaseGL, Shader, ShaderProgram, OpenGLError,
// GLBaseStructure, ShaderProgramManagerBase, TextureManager), so shaders, programs,
// buffers and textures can be created right away.
//
// Use, in a test registered with `vortall_test(... GL)` and run under scripts/with-display:
//
//     #include "tests/support/GlContext.h"
//
//     class MyTest : public GlTest {};          // SetUp makes the context current
//     TEST_F(MyTest, Draws) {
//         ...
//         auto pixels = GlContext::get().readPixels(0, 0, 1, 1);   // RGBA, bottom row first
//     }
//
// or call GlContext::get() directly. The fixture owns GLFW for the whole binary: code under
// test must not call glfwTerminate(). Windows made by code under test are fine; call
// GlContext::get().makeCurrent() after them to return to the fixture's context.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct GLFWwindow;

class GlContext {
public:
    // The fixture's context, made current; created on the first call. A failure to create
    // it (no display, no OpenGL 3.3) fails the calling test with the reason; check
    // available() before drawing when not using GlTest.
    static GlContext& get();
    static bool available() { return get().handle != nullptr; }

    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    GLFWwindow* window() const { return handle; }
    // Size of the default framebuffer in pixels.
    int width() const { return framebufferWidth; }
    int height() const { return framebufferHeight; }

    void makeCurrent() const;

    // Reads a block of the framebuffer that is drawn to (the back buffer), as RGBA bytes,
    // rows from the bottom up as OpenGL stores them.
    std::vector<std::uint8_t> readPixels(int x, int y, int w, int h) const;

    // Colour of one pixel as 0xRRGGBBAA.
    std::uint32_t pixel(int x, int y) const;

    // Sets the viewport to the whole framebuffer and clears colour and depth to the colour.
    void clear(float red, float green, float blue, float alpha = 1.0f) const;

private:
    GlContext() = default;
    bool create();

    GLFWwindow* handle = nullptr;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
};

// Base for GL tests: makes the fixture's context current before every test, and stops the
// test when there is none.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
};
