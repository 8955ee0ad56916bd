#include "game/Joystick.h"

#include <GLFW/glfw3.h>

namespace korvum {

const float* Joystick::getAxes(int& count) {
    return glfwGetJoystickAxes(GLFW_JOYSTICK_1, &count);
}

const unsigned char* Joystick::getButtons(int& count) {
    return glfwGetJoystickButtons(GLFW_JOYSTICK_1, &count);
}

} // namespace korvum
