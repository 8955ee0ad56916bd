#pragma once

namespace korvum {

// Reads the first joystick. The game polls it every step; tests replace it with a joystick
// of their own, since no device exists on a build machine.
class Joystick {
public:
    virtual ~Joystick() = default;

    // The axis values, with their count; null and 0 when there is no joystick.
    virtual const float* getAxes(int& count);
    // The button states (GLFW_PRESS or GLFW_RELEASE), with their count; null and 0 when none.
    virtual const unsigned char* getButtons(int& count);
};

} // namespace korvum
