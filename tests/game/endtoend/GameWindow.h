#pragma once

// The window of a running game, driven the way a player drives it (tests/support/XWindow.h).

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <thread>
#include <utility>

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

    // The picture once two captures a quarter of a second apart agree on a drawn scene: the game
    // has drawn its first frames (a slow machine compiles the shaders at their first draw) and
    // nothing moves. The last capture when the window never settles within the timeout.
    Picture captureStill(std::chrono::milliseconds timeout = std::chrono::seconds(30)) const {
        const auto end = std::chrono::steady_clock::now() + timeout;
        Picture previous = capture();
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            Picture next = capture();
            const bool same =
                next.width == previous.width && next.height == previous.height && next.rgb == previous.rgb;
            if ((same && isDrawn(next)) || std::chrono::steady_clock::now() >= end) {
                return next;
            }
            previous = std::move(next);
        }
    }

private:
    explicit GameWindow(const XWindow& window) : XWindow(window) {}

    // A window not drawn yet shows one colour all over; a drawn scene has sky, rocks and text.
    static bool isDrawn(const Picture& picture) {
        for (std::size_t i = 3; i + 2 < picture.rgb.size(); i += 3) {
            if (!std::equal(picture.rgb.begin() + static_cast<std::ptrdiff_t>(i),
                            picture.rgb.begin() + static_cast<std::ptrdiff_t>(i + 3), picture.rgb.begin())) {
                return true;
            }
        }
        return false;
    }
};

} // namespace endtoend
