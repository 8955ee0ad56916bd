#include "game/SmoothControls.h"

#include <GLFW/glfw3.h>

#include <algorithm>

#include "application/World.h"

namespace korvum {

namespace {

// +1, -1 or 0 for a pair of opposite keys.
float direction(bool positive, bool negative) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

} // namespace

bool SmoothControls::isMovementKey(int frameworkKey) {
    switch (frameworkKey) {
    case GLFW_KEY_Z:
    case GLFW_KEY_S:
    case GLFW_KEY_LEFT:
    case GLFW_KEY_RIGHT:
    case GLFW_KEY_UP:
    case GLFW_KEY_DOWN:
        return true;
    default:
        return false;
    }
}

bool SmoothControls::apply(World& world, const Held& held, float seconds) const {
    const float dt = std::clamp(seconds, 0.0f, longestFrame);
    const float fly = direction(held.forward, held.backward);
    const float yaw = direction(held.right, held.left);
    const float pitch = direction(held.up, held.down);
    if (dt == 0.0f || (fly == 0.0f && yaw == 0.0f && pitch == 0.0f)) {
        return false;
    }
    // The same senses as the framework's keys: right arrow rotY(+), up arrow rotX(+).
    if (yaw != 0.0f) {
        world.rotY(yaw * turnSpeed * dt);
    }
    if (pitch != 0.0f) {
        world.rotX(pitch * turnSpeed * dt);
    }
    if (fly != 0.0f) {
        world.moveIn(fly * flySpeed * dt);
    }
    return true;
}

} // namespace korvum
