#include "tests/support/GlContext.h"

#include "rendering/HiddenWindow.h"

#include <GLFW/glfw3.h>

#include <iostream>

namespace {

constexpr int windowSize = 128;

void reportGlfwError(int code, const char* description) {
    std::cerr << "GLFW error " << code << ": " << description << std::endl;
}

} // namespace

GlContext& GlContext::get() {
    static GlContext context;
    static const bool created = context.create();
    if (!created) {
        ADD_FAILURE() << "no OpenGL 3.3 context: run the test under scripts/with-display";
        return context;
    }
    context.makeCurrent();
    return context;
}

bool GlContext::create() {
    glfwSetErrorCallback(&reportGlfwError);
    handle = korvum::HiddenWindow::open(windowSize, windowSize, "Vortall tests");
    if (handle == nullptr) {
        glfwTerminate();
        return false;
    }
    glfwGetFramebufferSize(handle, &framebufferWidth, &framebufferHeight);
    // Window and context stay until the process ends: terminating GLFW at exit unloads the
    // OpenGL driver before the leak checker runs, which could then no longer tell the
    // driver's own allocations from ours.
    return true;
}

void GlContext::makeCurrent() const {
    if (handle != nullptr && glfwGetCurrentContext() != handle) {
        glfwMakeContextCurrent(handle);
    }
}

std::vector<std::uint8_t> GlContext::readPixels(int x, int y, int w, int h) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::uint32_t GlContext::pixel(int x, int y) const {
    const auto rgba = readPixels(x, y, 1, 1);
    return (std::uint32_t{rgba[0]} << 24) | (std::uint32_t{rgba[1]} << 16) | (std::uint32_t{rgba[2]} << 8) |
           std::uint32_t{rgba[3]};
}

void GlContext::clear(float red, float green, float blue, float alpha) const {
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glClearColor(red, green, blue, alpha);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlTest::SetUp() {
    ASSERT_TRUE(GlContext::available());
}
