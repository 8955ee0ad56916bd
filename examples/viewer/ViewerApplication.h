#pragma once

#include "application/Application3D.h"
#include "examples/viewer/DrawnTriangleCounter.h"
#include "examples/viewer/OrbitCamera.h"
#include "examples/viewer/ViewedModel.h"
#include "examples/viewer/ViewerOptions.h"
#include "rendering/TextOverlay.h"

#include <cstdint>
#include <string>

namespace korvum {
class IClone3D;
}

namespace viewer {

// The model viewer on the engine's application framework: the framework opens the window,
// loads the shipped shader programs and runs the loop; the viewer loads one model instead of
// the model list, shows one level of detail of it, and handles the input:
//
//   left drag, arrow keys        orbit around the model
//   wheel, + / - , page up/down  zoom
//   L, 0 to 3                    next level of detail, or that level
//   W                            wireframe on / off
//   right click                  pick a triangle: its index and the model's name are shown
//   Escape                       quit
//
// Its messages stay on the console (it writes no log file). Each time the number of triangles
// drawn changes, it prints "[Information] <model> level <n>: <count> triangles drawn".
class ViewerApplication : public korvum::Application3D {
public:
    explicit ViewerApplication(const ViewerOptions& options);

    bool initLog() override;
    bool endLog() override;
    bool initModels() override;
    bool initWorld() override;
    // The framework's loop; false as well when the screenshot could not be written.
    bool loop() override;
    bool updateView() override;

    void manageKey(GLFWwindow* w, int key, int scancode, int action, int mods) override;
    void manageCursorPos(GLFWwindow* w, double x, double y) override;
    void manageButton(GLFWwindow* w, int button, int action, int mods) override;
    void manageScroll(GLFWwindow* w, double xOffset, double yOffset) override;

private:
    // Frames drawn before the screenshot is taken.
    static constexpr int screenshotFrame = 3;

    // Replaces the clone in the world by one of that level.
    void showLevel(int shownLevel);
    // Camera, projection and fog fitted to the size of the shown model.
    void fitViewToModel();
    void pickAt(int x, int y);
    void reportDrawn(std::uint64_t triangles);
    void refreshText();
    void takeScreenshot();

    ViewerOptions options;
    ViewedModel model;
    OrbitCamera camera;
    DrawnTriangleCounter counter;
    korvum::TextOverlay overlay;
    korvum::IClone3D* shown = nullptr; // owned by the world
    int level = 0;
    bool wireframe = false;
    bool cameraMoved = true;
    bool dragging = false;
    std::uint64_t drawnTriangles = 0;
    bool drawnReported = false;
    std::string pickLine;
    int framesDrawn = 0;
    bool screenshotFailed = false;
};

} // namespace viewer
