#pragma once

// The window of a running game, driven the way a player drives it (tests/support/XWindow.h).

#include <sys/types.h>

#include <chrono>
#include <optional>

#include "tests/support/XWindow.h"
#include "tests/support/XvfbDisplay.h"

namespace endtoend {

using Picture = ::Picture;

class GameWindow : public XWindow {
public:
    // The visible window of the game process, once it is mapped.
    static std::optional<GameWindow> find(const XvfbDisplay& display, pid_t pid,
                                          std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        const std::optional<XWindow> window = XWindow::find(display, pid, "^Vortall$", timeout);
        if (!window) {
            return std::nullopt;
        }
        return GameWindow(*window);
    }

private:
    explicit GameWindow(const XWindow& window) : XWindow(window) {}
};

} // namespace endtoend
