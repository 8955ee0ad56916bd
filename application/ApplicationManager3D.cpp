#include "application/ApplicationManager3D.h"

#include <GLFW/glfw3.h>

#include "application/Application3D.h"
#include "foundation/Log.h"

namespace korvum {

ApplicationManager3D* ApplicationManager3D::singleton = nullptr;
std::map<GLFWwindow*, Application3D*> ApplicationManager3D::applications;

ApplicationManager3D* ApplicationManager3D::getInstance() {
    if (singleton == nullptr) {
        singleton = new ApplicationManager3D();
    }
    return singleton;
}

bool ApplicationManager3D::syndicateWindow(GLFWwindow* w, Application3D* app) {
    if (w == nullptr) {
        Log() << "[Error] syndication of NULL window";
        return false;
    }
    if (app == nullptr) {
        Log() << "[Error] syndication of NULL application";
        return false;
    }
    applications[w] = app;
    syndicateKeyCallback(w);
    syndicateCursorPosCallback(w);
    syndicateScrollCallback(w);
    syndicateMouseButtonCallback(w);
    return true;
}

ApplicationManager3D::KeyCallback ApplicationManager3D::syndicateKeyCallback(GLFWwindow* w) {
    return glfwSetKeyCallback(w, manageKeyCallback);
}

ApplicationManager3D::CursorPosCallback ApplicationManager3D::syndicateCursorPosCallback(GLFWwindow* w) {
    return glfwSetCursorPosCallback(w, manageCursorPosCallback);
}

ApplicationManager3D::MouseButtonCallback ApplicationManager3D::syndicateMouseButtonCallback(GLFWwindow* w) {
    return glfwSetMouseButtonCallback(w, manageMouseButtonCallback);
}

ApplicationManager3D::ScrollCallback ApplicationManager3D::syndicateScrollCallback(GLFWwindow* w) {
    return glfwSetScrollCallback(w, manageScrollCallback);
}

Application3D* ApplicationManager3D::findApplication(GLFWwindow* w) {
    auto found = applications.find(w);
    return found == applications.end() ? nullptr : found->second;
}

void ApplicationManager3D::manageKeyCallback(GLFWwindow* w, int key, int scancode, int action, int mods) {
    if (Application3D* app = findApplication(w)) {
        app->manageKey(w, key, scancode, action, mods);
    } else {
        Log() << "[Error] Key callback application not available";
    }
}

void ApplicationManager3D::manageCursorPosCallback(GLFWwindow* w, double x, double y) {
    if (Application3D* app = findApplication(w)) {
        app->manageCursorPos(w, x, y);
    } else {
        Log() << "[Error] Cursor Position callback application not available";
    }
}

void ApplicationManager3D::manageMouseButtonCallback(GLFWwindow* w, int button, int action, int mods) {
    if (Application3D* app = findApplication(w)) {
        app->manageButton(w, button, action, mods);
    } else {
        Log() << "[Error] Mouse Button callback application not available";
    }
}

void ApplicationManager3D::manageScrollCallback(GLFWwindow* w, double xOffset, double yOffset) {
    if (Application3D* app = findApplication(w)) {
        app->manageScroll(w, xOffset, yOffset);
    } else {
        Log() << "[Error] scroll callback application not available";
    }
}

} // namespace korvum
