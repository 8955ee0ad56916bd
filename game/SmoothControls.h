#pragma once

#include <array>

namespace korvum {

class World;

// Flying by held keys: every frame, each movement key moves or turns the camera by its speed
// times how long it was down during that frame, so that moves are smooth, combine (fly while
// turning) and owe nothing to the keyboard's repeat. The keys are the framework's codes (Z / S
// forward and backward, the arrows to turn); times are seconds of one clock.
class SmoothControls {
public:
    static constexpr float turnSpeedDefault = 1.5f; // radians per second
    static constexpr float flySpeedDefault = 20.0f; // world units per second

    // Whether the framework key is one these controls fly with.
    static bool isMovementKey(int frameworkKey);

    // A movement key went down (a repeat changes nothing) or up at that time; other keys are
    // ignored.
    void keyEvent(int frameworkKey, bool down, double time);

    // Moves the world's camera for the time each key was down since the last call, up to now;
    // true when it moved. The first call only starts the clock.
    bool apply(World& world, double now);

    float turnSpeed = turnSpeedDefault;
    float flySpeed = flySpeedDefault;

private:
    enum Slot { Forward, Backward, Left, Right, Up, Down, SlotCount };
    struct Key {
        bool down = false;
        double downSince = 0.0;
        double pending = 0.0; // down time of presses that ended since the last call
    };
    static int slotOf(int frameworkKey);

    std::array<Key, SlotCount> keys{};
    double last = -1.0;
};

} // namespace korvum
