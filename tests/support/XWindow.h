#pragma once

// The window of a program running on a test's display, driven the way a user drives it: real
// key presses and pointer moves and clicks through the X server's test extension (xdotool),
// and pictures of the window as the X server holds it (ImageMagick's import).
//
//     const std::optional<XWindow> window = XWindow::find(display, process.pid(), "^Vortall$");
//     window->pressKey("Escape");

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XvfbDisplay.h"

// An RGB picture, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }

    // Reads a binary PPM ("P6", maximum 255) as import writes it; an empty picture otherwise.
    static Picture fromPpm(const std::string& bytes) {
        std::istringstream in(bytes);
        std::string magic;
        int maximum = 0;
        Picture picture;
        in >> magic >> picture.width >> picture.height >> maximum;
        in.get();
        const std::size_t size = static_cast<std::size_t>(picture.width) * picture.height * 3;
        if (magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0 ||
            bytes.size() - static_cast<std::size_t>(in.tellg()) < size) {
            return {};
        }
        picture.rgb.assign(bytes.begin() + in.tellg(),
                           bytes.begin() + in.tellg() + static_cast<std::ptrdiff_t>(size));
        return picture;
    }
};

class XWindow {
public:
    // The visible window of the process whose name matches the pattern, once it is mapped.
    static std::optional<XWindow> find(const XvfbDisplay& display, pid_t pid, const std::string& namePattern,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        std::string id;
        waitUntil(
            [&] {
                const CommandResult found = runCommand({"xdotool", "search", "--all", "--onlyvisible",
                                                        "--pid", std::to_string(pid), "--name", namePattern},
                                                       display.environment(), std::chrono::seconds(10));
                std::istringstream lines(found.output);
                return static_cast<bool>(std::getline(lines, id)) && !id.empty();
            },
            timeout);
        if (id.empty()) {
            return std::nullopt;
        }
        return XWindow(display, id);
    }

    // Places the window's top-left corner on the screen (there is no window manager).
    bool moveTo(int x, int y) const {
        return xdotool({"windowmove", "--sync", windowId, std::to_string(x), std::to_string(y)});
    }

    // Gives the window the keyboard focus, then presses the key, holds it and releases it;
    // key names are those of xdotool.
    bool pressKey(const std::string& key,
                  std::chrono::milliseconds hold = std::chrono::milliseconds(100)) const {
        return holdKeys({key}, hold);
    }

    // Presses the keys one after the other, holds them together, then releases them.
    bool holdKeys(const std::vector<std::string>& keys, std::chrono::milliseconds hold) const {
        if (!xdotool({"windowfocus", "--sync", windowId})) {
            return false;
        }
        for (const std::string& key : keys) {
            if (!xdotool({"keydown", key})) {
                return false;
            }
        }
        std::this_thread::sleep_for(hold);
        bool released = true;
        for (const std::string& key : keys) {
            released = xdotool({"keyup", key}) && released;
        }
        return released;
    }

    // Moves the pointer to the window position, then presses and releases the button there.
    bool clickAt(int x, int y, int button = 1) const {
        return xdotool({"windowraise", windowId}) && pointAt(x, y) &&
               xdotool({"click", std::to_string(button)});
    }

    // Presses the button at one window position, moves the pointer to another, releases it there.
    bool drag(int fromX, int fromY, int toX, int toY, int button = 1) const {
        return xdotool({"windowraise", windowId}) && pointAt(fromX, fromY) &&
               xdotool({"mousedown", std::to_string(button)}) && pointAt(toX, toY) &&
               xdotool({"mouseup", std::to_string(button)});
    }

    // Clicks the button where the pointer is, the given number of times, the clicks this far apart.
    bool clickRepeatedly(int times, std::chrono::milliseconds apart, int button = 1) const {
        return runCommand({"xdotool", "click", "--repeat", std::to_string(times), "--delay",
                           std::to_string(apart.count()), std::to_string(button)},
                          display->environment(), apart * times + std::chrono::seconds(30))
                   .status == 0;
    }

    // Moves the pointer to the window position.
    bool pointAt(int x, int y) const {
        return xdotool({"mousemove", "--window", windowId, "--sync", std::to_string(x), std::to_string(y)});
    }

    // The window's content as the X server holds it.
    Picture capture() const {
        return Picture::fromPpm(runCommand({"import", "-window", windowId, "-depth", "8", "ppm:-"},
                                           display->environment(), std::chrono::seconds(20))
                                    .output);
    }

private:
    XWindow(const XvfbDisplay& display, std::string id) : display(&display), windowId(std::move(id)) {}

    bool xdotool(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "xdotool");
        return runCommand(arguments, display->environment(), std::chrono::seconds(10)).status == 0;
    }

    const XvfbDisplay* display;
    std::string windowId;
};
