#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "application/Application3D.h"
#include "application/ApplicationManager3D.h"
#include "application/World.h"
#include "geometry/Shape.h"
#include "scene/Shape3D.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

namespace {

using korvum::Application3D;
using korvum::ApplicationManager3D;

class CountingApplication : public Application3D {
public:
    void manageKey(GLFWwindow*, int key, int, int, int) override { lastKey = key; }
    void manageCursorPos(GLFWwindow*, double x, double) override { lastX = x; }
    void manageButton(GLFWwindow*, int button, int, int) override { lastButton = button; }
    void manageScroll(GLFWwindow*, double, double y) override { lastScroll = y; }

    int lastKey = 0;
    double lastX = 0.0;
    int lastButton = -1;
    double lastScroll = 0.0;
};

class ApplicationManager : public GlTest {};

TEST_F(ApplicationManager, RefusesNullWindowsAndApplications) {
    CountingApplication application;
    CoutCapture capture;
    EXPECT_FALSE(ApplicationManager3D::getInstance()->syndicateWindow(nullptr, &application));
    EXPECT_FALSE(ApplicationManager3D::getInstance()->syndicateWindow(GlContext::get().window(), nullptr));
    EXPECT_EQ(capture.text(),
              "[Error] syndication of NULL window\n[Error] syndication of NULL application\n");
}

TEST_F(ApplicationManager, EventsOfAnUnknownWindowAreDropped) {
    auto* unknown = reinterpret_cast<GLFWwindow*>(&GlContext::get());
    CoutCapture capture;
    ApplicationManager3D::manageKeyCallback(unknown, GLFW_KEY_Z, 0, GLFW_PRESS, 0);
    ApplicationManager3D::manageCursorPosCallback(unknown, 1.0, 2.0);
    ApplicationManager3D::manageMouseButtonCallback(unknown, 0, GLFW_PRESS, 0);
    ApplicationManager3D::manageScrollCallback(unknown, 0.0, 1.0);
    EXPECT_EQ(capture.text(), "[Error] Key callback application not available\n"
                              "[Error] Cursor Position callback application not available\n"
                              "[Error] Mouse Button callback application not available\n"
                              "[Error] scroll callback application not available\n");
}

TEST_F(ApplicationManager, ForwardsEveryEventToTheWindowsApplication) {
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(64, 64, "manager", nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    CountingApplication first;
    CountingApplication second;
    ApplicationManager3D* manager = ApplicationManager3D::getInstance();
    ASSERT_TRUE(manager->syndicateWindow(window, &first));
    // A second registration replaces the first.
    ASSERT_TRUE(manager->syndicateWindow(window, &second));
    EXPECT_EQ(ApplicationManager3D::findApplication(window), &second);
    // The four callbacks are installed on the window.
    EXPECT_EQ(manager->syndicateKeyCallback(window), &ApplicationManager3D::manageKeyCallback);
    EXPECT_EQ(manager->syndicateCursorPosCallback(window), &ApplicationManager3D::manageCursorPosCallback);
    EXPECT_EQ(manager->syndicateMouseButtonCallback(window),
              &ApplicationManager3D::manageMouseButtonCallback);
    EXPECT_EQ(manager->syndicateScrollCallback(window), &ApplicationManager3D::manageScrollCallback);

    ApplicationManager3D::manageKeyCallback(window, GLFW_KEY_S, 0, GLFW_PRESS, 0);
    ApplicationManager3D::manageCursorPosCallback(window, 12.5, 3.0);
    ApplicationManager3D::manageMouseButtonCallback(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    ApplicationManager3D::manageScrollCallback(window, 0.0, -2.0);
    EXPECT_EQ(second.lastKey, GLFW_KEY_S);
    EXPECT_DOUBLE_EQ(second.lastX, 12.5);
    EXPECT_EQ(second.lastButton, GLFW_MOUSE_BUTTON_RIGHT);
    EXPECT_DOUBLE_EQ(second.lastScroll, -2.0);
    EXPECT_EQ(first.lastKey, 0);

    glfwDestroyWindow(window);
    GlContext::get().makeCurrent();
}

// Mouse handling picks with the world's verbosity switched to the picking verbosity.
class PickingApplication : public Application3D {
public:
    PickingApplication() {
        world = std::make_unique<korvum::World>();
        world->setProjection(0.7853982f, 800, 600, 0.5f, 300.0f);
    }
};

TEST(MouseButtons, PressAndReleaseAnnounceThemselvesAndRestoreVerbosity) {
    PickingApplication application;
    application.pickingVerbose = true;
    application.cursorX = 400.0;
    application.cursorY = 300.0;
    CoutCapture capture;
    application.manageButton(nullptr, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    application.manageButton(nullptr, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    application.manageButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    const std::string text = capture.text();
    // Picking reports its ray while the handler runs.
    EXPECT_EQ(text.rfind("Pressed\nOrigin: ", 0), 0u) << text;
    EXPECT_NE(text.find("Released\nOrigin: "), std::string::npos);
    EXPECT_EQ(text.find("Object found"), std::string::npos);
    EXPECT_FALSE(application.world->verbose);
    EXPECT_EQ(application.pickedObject, nullptr);
}

TEST(MouseButtons, ARightPressOverAnObjectRemembersItAndItsTriangle) {
    PickingApplication application;
    auto* cube = new korvum::Shape3D(korvum::Shape::generateCube().release());
    Matrix4D* placement = new Matrix4D(Matrix4D::getI4());
    placement->setPosition(-0.3f, -0.6f, -6.0f);
    cube->setMatriceObjectOwned(placement);
    application.world->addElement("cube", cube);
    CoutCapture capture;

    application.cursorX = 0.0;
    application.cursorY = 0.0;
    application.manageButton(nullptr, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    EXPECT_EQ(application.pickedObject, nullptr);
    EXPECT_EQ(capture.text(), "Pressed\n");

    application.cursorX = 400.9;
    application.cursorY = 300.2;
    application.manageButton(nullptr, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    EXPECT_EQ(application.pickedObject, cube);
    EXPECT_NEAR(application.pickedTriangle.getIsoBaryCenter().z, -5.0f, 1e-4f);

    capture.clear();
    application.manageButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    EXPECT_EQ(capture.text().rfind("Released\n[information] Release Left: Object found in Picking\n", 0), 0u);
    EXPECT_EQ(application.world->selectedObject, cube);
}

} // namespace
