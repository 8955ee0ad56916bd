#pragma once

#include <map>

#include "foundation/Object.h"

struct GLFWwindow;

namespace korvum {

class Application3D;

// Bridges GLFW's plain callbacks to the virtual handlers of the application that owns
// each window.
class ApplicationManager3D : public Object {
    KORVUM_CLASS_NAME(ApplicationManager3D)

    using KeyCallback = void (*)(GLFWwindow*, int, int, int, int);
    using CursorPosCallback = void (*)(GLFWwindow*, double, double);
    using MouseButtonCallback = void (*)(GLFWwindow*, int, int, int);
    using ScrollCallback = void (*)(GLFWwindow*, double, double);

    static ApplicationManager3D* getInstance();

    // Records app as the handler of w and installs the four callbacks on w.
    bool syndicateWindow(GLFWwindow* w, Application3D* app);
    KeyCallback syndicateKeyCallback(GLFWwindow* w);
    CursorPosCallback syndicateCursorPosCallback(GLFWwindow* w);
    MouseButtonCallback syndicateMouseButtonCallback(GLFWwindow* w);
    ScrollCallback syndicateScrollCallback(GLFWwindow* w);

    static void manageKeyCallback(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void manageCursorPosCallback(GLFWwindow* w, double x, double y);
    static void manageMouseButtonCallback(GLFWwindow* w, int button, int action, int mods);
    static void manageScrollCallback(GLFWwindow* w, double xOffset, double yOffset);

    // The application registered for w, or null.
    static Application3D* findApplication(GLFWwindow* w);

    static ApplicationManager3D* singleton;
    static std::map<GLFWwindow*, Application3D*> applications;
};

} // namespace korvum
