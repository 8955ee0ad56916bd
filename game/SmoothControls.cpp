#include "game/SmoothControls.h"

#include <GLFW/glfw3.h>

#include <algorithm>

#include "application/World.h"

namespace korvum {

int SmoothControls::slotOf(int frameworkKey) {
    switch (frameworkKey) {
    case GLFW_KEY_Z:
        return Forward;
    case GLFW_KEY_S:
        return Backward;
    case GLFW_KEY_LEFT:
        return Left;
    case GLFW_KEY_RIGHT:
        return Right;
    case GLFW_KEY_UP:
        return Up;
    case GLFW_KEY_DOWN:
        return Down;
    default:
        return -1;
    }
}

bool SmoothControls::isMovementKey(int frameworkKey) {
    return slotOf(frameworkKey) >= 0;
}

void SmoothControls::keyEvent(int frameworkKey, bool down, double time) {
    const int slot = slotOf(frameworkKey);
    if (slot < 0) {
        return;
    }
    Key& key = keys[slot];
    if (down && !key.down) {
        key.down = true;
        key.downSince = time;
    } else if (!down && key.down) {
        key.down = false;
        key.pending += std::max(0.0, time - std::max(key.downSince, last));
    }
}

bool SmoothControls::apply(World& world, double now) {
    if (last < 0.0) {
        last = now;
        for (Key& key : keys) {
            key.pending = 0.0;
        }
        return false;
    }
    std::array<float, SlotCount> held{};
    for (int slot = 0; slot < SlotCount; ++slot) {
        Key& key = keys[slot];
        double seconds = key.pending;
        if (key.down) {
            seconds += std::max(0.0, now - std::max(key.downSince, last));
        }
        key.pending = 0.0;
        held[slot] = static_cast<float>(seconds);
    }
    last = now;
    // The same senses as the framework's keys: right arrow rotY(+), up arrow rotX(+).
    const float yaw = (held[Right] - held[Left]) * turnSpeed;
    const float pitch = (held[Up] - held[Down]) * turnSpeed;
    const float fly = (held[Forward] - held[Backward]) * flySpeed;
    if (yaw == 0.0f && pitch == 0.0f && fly == 0.0f) {
        return false;
    }
    if (yaw != 0.0f) {
        world.rotY(yaw);
    }
    if (pitch != 0.0f) {
        world.rotX(pitch);
    }
    if (fly != 0.0f) {
        world.moveIn(fly);
    }
    return true;
}

} // namespace korvum
