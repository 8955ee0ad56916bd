#pragma once

#include "rendering/HiddenWindow.h"

namespace benchsupport {

// The engine's hidden window with a current context and the entry points loaded, made once
// for the whole benchmark run; false when no context can be had.
inline bool hiddenContextReady(int size, const char* title) {
    static const bool ready = korvum::HiddenWindow::open(size, size, title) != nullptr;
    return ready;
}

} // namespace benchsupport
