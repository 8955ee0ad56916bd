#include "game/KeyLayout.h"

#include <GLFW/glfw3.h>

#include <array>

namespace korvum {

namespace {

struct Moved {
    int framework;
    int wasd;
};

// The framework keys the WASD layout moves elsewhere.
constexpr std::array<Moved, 3> wasdKeys{{
    {GLFW_KEY_Z, GLFW_KEY_W},
    {GLFW_KEY_LEFT, GLFW_KEY_A},
    {GLFW_KEY_RIGHT, GLFW_KEY_D},
}};

} // namespace

int KeyLayout::toFramework(int key) const {
    if (kind == Kind::Framework) {
        return key;
    }
    for (const Moved& moved : wasdKeys) {
        if (key == moved.wasd) {
            return moved.framework;
        }
        if (key == moved.framework) {
            return GLFW_KEY_UNKNOWN;
        }
    }
    return key;
}

int KeyLayout::keyFor(int frameworkKey) const {
    if (kind == Kind::Wasd) {
        for (const Moved& moved : wasdKeys) {
            if (frameworkKey == moved.framework) {
                return moved.wasd;
            }
        }
    }
    return frameworkKey;
}

const char* KeyLayout::nameFor(int frameworkKey) const {
    switch (keyFor(frameworkKey)) {
    case GLFW_KEY_Z:
        return "Z";
    case GLFW_KEY_W:
        return "W";
    case GLFW_KEY_S:
        return "S";
    case GLFW_KEY_A:
        return "A";
    case GLFW_KEY_D:
        return "D";
    case GLFW_KEY_LEFT:
        return "Left";
    case GLFW_KEY_RIGHT:
        return "Right";
    case GLFW_KEY_UP:
        return "Up";
    case GLFW_KEY_DOWN:
        return "Down";
    default:
        return "?";
    }
}

} // namespace korvum
