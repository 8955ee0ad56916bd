#include "examples/viewer/ViewerApplication.h"

#include "application/World.h"
#include "examples/viewer/TriangleLocator.h"
#include "foundation/Log.h"
#include "geometry/Triangle.h"
#include "rendering/FramePicture.h"
#include "rendering/GLEntryPoint.h"
#include "scene/IClone3D.h"
#include "scene/ModelManager.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

namespace viewer {

using korvum::Log;

namespace {

constexpr float keyOrbitStep = 0.1f;
constexpr float dragOrbitPerPixel = 0.01f;
constexpr float zoomStep = 0.9f;
constexpr float fieldAngle = 0.7853982f;
constexpr int textMargin = 10;
// The light comes with the camera, from above its left shoulder, so that the side looked at is lit.
const Vector4D lightFromCamera(0.4f, -0.5f, -1.0f, 0.0f);
constexpr const char* helpLine =
    "drag or arrows: orbit   wheel or +/-: zoom   L or 0-3: level   W: wireframe   "
    "right click: pick   Esc: quit";

} // namespace

ViewerApplication::ViewerApplication(const ViewerOptions& chosen) : options(chosen), level(chosen.level) {
    applicationName = "vortall-viewer";
}

bool ViewerApplication::initLog() {
    return true;
}

bool ViewerApplication::endLog() {
    return true;
}

bool ViewerApplication::initModels() {
    modelManager = korvum::ModelManager::getInstance();
    // The font's glyph image comes from the data directory, before the model points the
    // texture manager at its own directory.
    if (!overlay.load(path)) {
        std::cerr << "vortall-viewer: the bitmap font in " << path << " cannot be read" << std::endl;
        return false;
    }
    std::string error;
    if (!model.load(options.modelFile, error)) {
        std::cerr << "vortall-viewer: " << error << std::endl;
        return false;
    }
    if (level >= model.getLevelCount()) {
        std::cerr << "vortall-viewer: " << model.getName() << " has the levels of detail 0 to "
                  << model.getLevelCount() - 1 << ", not " << level << std::endl;
        return false;
    }
    if (!counter.init()) {
        Log() << "[Warning] this OpenGL context counts no drawn triangles";
    }
    return true;
}

bool ViewerApplication::initWorld() {
    showLevel(level);
    fitViewToModel();
    overlay.setPosition(textMargin, textMargin);
    overlay.show();
    refreshText();
    return true;
}

void ViewerApplication::fitViewToModel() {
    const Vector4D low = shown->worldLimitMin;
    const Vector4D high = shown->worldLimitMax;
    const Vector4D centre = (low + high) * 0.5f;
    const float radius = std::max((high - low).norm3D() * 0.5f, 1.0e-3f);
    // The narrower of the two half-angles of the view: the projection keeps fieldAngle across
    // the width and narrows the height by the window's ratio.
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    const float halfAngle = std::atan(std::tan(fieldAngle) / std::max(1.0f, ratio));
    camera.frame(centre, radius, halfAngle);
    const float farthest = camera.getFarthestDistance() + 2.0f * radius;
    world->setProjection(fieldAngle, width, height, std::min(viewStart, radius * 0.05f), farthest);
    // No fog within the range the camera can reach.
    world->setFogStart(farthest);
    world->setFogEnd(2.0f * farthest);
    cameraMoved = true;
}

void ViewerApplication::showLevel(int shownLevel) {
    if (shown != nullptr) {
        world->removeElement(shown);
        delete shown;
        world->selectedObject = nullptr;
        world->selectionVisible = false;
        pickLine.clear();
    }
    level = shownLevel;
    std::unique_ptr<korvum::IClone3D> clone = model.createClone(level);
    clone->changeMatrixObject();
    clone->updateLimits();
    shown = clone.get();
    world->addElement(model.getName(), clone.release());
    drawnReported = false;
}

bool ViewerApplication::loop() {
    return Application3D::loop() && !screenshotFailed;
}

bool ViewerApplication::updateView() {
    if (cameraMoved) {
        world->setView(camera.view());
        world->setCamera(camera.eye());
        world->updateCameraDirection();
        Vector4D light = camera.toWorld(lightFromCamera);
        light.normalize3D();
        light.w = 1.0f;
        world->setMainLight(light);
        cameraMoved = false;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    updatePointOfView();
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    counter.begin();
    world->draw();
    counter.end();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    reportDrawn(counter.result());
    overlay.draw(width, height);
    ++framesDrawn;
    if (!options.screenshotFile.empty() && framesDrawn == screenshotFrame) {
        takeScreenshot();
    }
    return true;
}

void ViewerApplication::reportDrawn(std::uint64_t triangles) {
    if (drawnReported && triangles == drawnTriangles) {
        return;
    }
    drawnTriangles = triangles;
    drawnReported = true;
    Log() << "[Information] " << model.getName() << " level " << level << ": " << triangles
          << " triangles drawn";
    refreshText();
}

void ViewerApplication::refreshText() {
    overlay.setLines({model.getName() + "   level " + std::to_string(level) + " of 0-" +
                          std::to_string(model.getLevelCount() - 1) + "   " + std::to_string(drawnTriangles) +
                          " triangles drawn" + (wireframe ? "   wireframe" : ""),
                      pickLine, helpLine});
}

void ViewerApplication::takeScreenshot() {
    std::string error;
    if (korvum::FramePicture::write(options.screenshotFile, width, height, error)) {
        Log() << "[Information] screenshot written to " << options.screenshotFile;
    } else {
        std::cerr << "vortall-viewer: the screenshot cannot be written to " << options.screenshotFile << ": "
                  << error << std::endl;
        screenshotFailed = true;
    }
    glfwSetWindowShouldClose(window, GLFW_TRUE);
}

void ViewerApplication::pickAt(int x, int y) {
    korvum::IObject3D* picked = world->pickObject(x, y);
    if (picked == nullptr || world->selectedTriangle == nullptr) {
        pickLine = "no triangle under the cursor";
    } else if (const auto index = TriangleLocator::indexOf(*picked, *world->selectedTriangle)) {
        pickLine = "triangle " + std::to_string(*index) + " of " + model.getName();
    } else {
        pickLine = "a triangle of " + model.getName();
    }
    Log() << "[Information] picked: " << pickLine;
    refreshText();
}

void ViewerApplication::manageKey(GLFWwindow* w, int key, int, int action, int) {
    if (action == GLFW_RELEASE) {
        return;
    }
    const bool pressed = action == GLFW_PRESS;
    switch (key) {
    case GLFW_KEY_ESCAPE:
        glfwSetWindowShouldClose(w, GLFW_TRUE);
        break;
    case GLFW_KEY_LEFT:
        camera.orbit(-keyOrbitStep, 0.0f);
        break;
    case GLFW_KEY_RIGHT:
        camera.orbit(keyOrbitStep, 0.0f);
        break;
    case GLFW_KEY_UP:
        camera.orbit(0.0f, keyOrbitStep);
        break;
    case GLFW_KEY_DOWN:
        camera.orbit(0.0f, -keyOrbitStep);
        break;
    case GLFW_KEY_KP_ADD:
    case GLFW_KEY_EQUAL:
    case GLFW_KEY_PAGE_UP:
        camera.zoom(zoomStep);
        break;
    case GLFW_KEY_KP_SUBTRACT:
    case GLFW_KEY_MINUS:
    case GLFW_KEY_PAGE_DOWN:
        camera.zoom(1.0f / zoomStep);
        break;
    case GLFW_KEY_L:
        if (pressed) {
            showLevel((level + 1) % model.getLevelCount());
        }
        return;
    case GLFW_KEY_W:
        if (pressed) {
            wireframe = !wireframe;
            Log() << "[Information] wireframe " << (wireframe ? "on" : "off");
            refreshText();
        }
        return;
    default:
        if (pressed && key >= GLFW_KEY_0 && key < GLFW_KEY_0 + model.getLevelCount()) {
            showLevel(key - GLFW_KEY_0);
        }
        return;
    }
    cameraMoved = true;
}

void ViewerApplication::manageCursorPos(GLFWwindow*, double x, double y) {
    if (dragging) {
        camera.orbit(static_cast<float>(x - cursorX) * dragOrbitPerPixel,
                     static_cast<float>(y - cursorY) * dragOrbitPerPixel);
        cameraMoved = true;
    }
    cursorX = x;
    cursorY = y;
}

void ViewerApplication::manageButton(GLFWwindow*, int button, int action, int) {
    if (button == GLFW_MOUSE_BUTTON_LEFT) {
        dragging = action == GLFW_PRESS;
    } else if (button == GLFW_MOUSE_BUTTON_RIGHT && action == GLFW_PRESS) {
        pickAt(static_cast<int>(cursorX), static_cast<int>(cursorY));
    }
}

void ViewerApplication::manageScroll(GLFWwindow*, double, double yOffset) {
    camera.zoom(std::pow(zoomStep, static_cast<float>(yOffset)));
    cameraMoved = true;
}

} // namespace viewer
