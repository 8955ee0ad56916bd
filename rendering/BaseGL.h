#pragma once

// Entry point of the window system's swap-interval control: 1 waits for the vertical
// blank at every buffer swap, 0 swaps at once. Named after the WGL extension it stands
// for; on this platform it is the window library's own glfwSwapInterval.
using SwapIntervalFunction = void (*)(int interval);
extern SwapIntervalFunction wglSwapIntervalEXT;

// Vertical synchronisation of the current OpenGL context.
class BaseGL {
public:
    // Looks the swap-interval control up; needs a current OpenGL context, whose absence
    // (no window yet) fails the lookup.
    static bool init();

    static void setVSync(bool on);
};
