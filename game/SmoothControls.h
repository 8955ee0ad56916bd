#pragma once

namespace korvum {

class World;

// Flying by held keys: every frame, each movement key that is down moves or turns the camera
// by its speed times the frame's duration, so that moves are smooth, combine (fly while
// turning) and owe nothing to the keyboard's repeat. The keys are the framework's codes (Z / S
// forward and backward, arrows to turn).
class SmoothControls {
public:
    static constexpr float turnSpeedDefault = 1.5f; // radians per second
    static constexpr float flySpeedDefault = 20.0f; // world units per second
    // A longer frame (a stall, a window being moved) counts as this long.
    static constexpr float longestFrame = 0.25f;

    struct Held {
        bool forward = false;
        bool backward = false;
        bool left = false;
        bool right = false;
        bool up = false;
        bool down = false;
    };

    // Whether the framework key is one these controls fly with.
    static bool isMovementKey(int frameworkKey);

    // Moves the world's camera for one frame of that many seconds; true when it moved.
    bool apply(World& world, const Held& held, float seconds) const;

    float turnSpeed = turnSpeedDefault;
    float flySpeed = flySpeedDefault;
};

} // namespace korvum
