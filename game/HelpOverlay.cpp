#include "game/HelpOverlay.h"

#include <GLFW/glfw3.h>

#include "game/KeyLayout.h"

namespace korvum {

namespace {

constexpr int margin = 16;
constexpr int controlsLineHeight = 20;
constexpr int hintLineHeight = 20;

} // namespace

std::vector<std::string> HelpOverlay::controlLines(const KeyLayout& layout, bool smooth) {
    const std::string forward = layout.nameFor(GLFW_KEY_Z);
    const std::string backward = layout.nameFor(GLFW_KEY_S);
    const std::string left = layout.nameFor(GLFW_KEY_LEFT);
    const std::string right = layout.nameFor(GLFW_KEY_RIGHT);
    return {
        "Controls (F1 hides them)",
        "Left mouse button: fire through the cursor",
        left + " / " + right + ": turn left / right",
        "Up / Down: pitch up / down",
        forward + " / " + backward + ": forward / backward" + (smooth ? "" : " (faster while held)"),
        "O: back to the origin",
        "P / M: next / previous model",
        "Page up / down: turn the selection",
        "Delete, keypad + / -: edit the selection",
        "Escape: quit",
    };
}

bool HelpOverlay::load(const std::string& directory, const std::vector<std::string>& lines, int seconds) {
    hintSeconds = seconds;
    if (!controls.load(directory) || !hint.load(directory)) {
        return false;
    }
    controls.setLineHeight(controlsLineHeight);
    controls.setLines(lines);
    hint.setLineHeight(hintLineHeight);
    hint.setLines({hintText});
    hint.setVisible(hintSeconds > 0);
    return true;
}

void HelpOverlay::toggle() {
    hint.hide();
    hintSeconds = 0;
    controls.setVisible(!controls.isVisible());
}

void HelpOverlay::draw(int windowWidth, int windowHeight, double now) {
    if (firstFrame < 0.0) {
        firstFrame = now;
    }
    if (hint.isVisible() && now - firstFrame >= hintSeconds) {
        hint.hide();
    }
    // The top left belongs to a client's connection status; the controls stand at the right.
    controls.setPosition(windowWidth - margin - controls.getWidth(), margin);
    hint.setPosition(margin, windowHeight - margin - hint.getHeight());
    hint.draw(windowWidth, windowHeight);
    controls.draw(windowWidth, windowHeight);
}

} // namespace korvum
