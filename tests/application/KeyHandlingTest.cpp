#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "application/Application3D.h"
#include "application/ISelectionEditor.h"
#include "application/World.h"
#include "scene/ModelManager.h"
#include "scene/ModelShape.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

namespace {

using korvum::Application3D;
using korvum::World;

// Records the selection commands the world forwards.
class RecordingEditor : public korvum::ISelectionEditor {
public:
    void rotate(korvum::IObject3D*, korvum::Triangle*, float angle) override {
        calls.push_back("rotate " + std::to_string(angle));
    }
    void add(korvum::IObject3D*, korvum::Triangle*) override { calls.push_back("add"); }
    void subtract(korvum::IObject3D*, korvum::Triangle*) override { calls.push_back("subtract"); }
    bool remove(korvum::IObject3D*, korvum::Triangle*) override {
        calls.push_back("remove");
        return true;
    }
    std::vector<std::string> calls;
};

class KeyApplication : public Application3D {
public:
    KeyApplication() {
        world = std::make_unique<World>();
        Matrix4D start = Matrix4D::getI4();
        start.setPosition(1.0f, 2.0f, 3.0f);
        world->setView(start);
        world->setSelectionEditor(&editor);
    }
    void checkChangePointOfView() override { ++pointOfViewChecks; }

    int pointOfViewChecks = 0;
    RecordingEditor editor;
};

std::string positionLine(const Vector4D& v) {
    std::ostringstream line;
    line << "[information] Position in world: " << v << "\n";
    return line.str();
}

void expectMatrixNear(const Matrix4D& actual, const Matrix4D& expected) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
    }
}

struct KeyCase {
    int key;
    const char* label;
    // What the key does to the starting view; null: the view stays.
    std::function<void(Matrix4D&)> expectedView;
    // The position line shows the view's translation (otherwise zeros).
    bool showsTranslation;
    int pointOfViewChecks;
    std::vector<std::string> editorCalls;
};

std::vector<KeyCase> keyTable() {
    const float speed = 0.2f;
    return {
        {GLFW_KEY_Z, "Z", [=](Matrix4D& m) { m.translate3D(Vector4D(0, 0, speed, 0)); }, true, 1, {}},
        {GLFW_KEY_S, "S", [=](Matrix4D& m) { m.translate3D(Vector4D(0, 0, -speed, 0)); }, true, 1, {}},
        {GLFW_KEY_O, "O", [](Matrix4D& m) { m.setPosition(0, 0, 0); }, false, 1, {}},
        {GLFW_KEY_RIGHT, "right", [](Matrix4D& m) { m.rotY(0.1f); }, true, 0, {}},
        {GLFW_KEY_LEFT, "left", [](Matrix4D& m) { m.rotY(-0.1f); }, true, 0, {}},
        {GLFW_KEY_DOWN, "down", [](Matrix4D& m) { m.rotX(-0.1f); }, true, 0, {}},
        {GLFW_KEY_UP, "up", [](Matrix4D& m) { m.rotX(0.1f); }, true, 0, {}},
        {GLFW_KEY_PAGE_UP, "page up", nullptr, false, 0, {"rotate " + std::to_string(0.15f)}},
        {GLFW_KEY_PAGE_DOWN, "page down", nullptr, false, 0, {"rotate " + std::to_string(-0.15f)}},
        {GLFW_KEY_DELETE, "delete", nullptr, false, 0, {"remove"}},
        {GLFW_KEY_KP_SUBTRACT, "keypad minus", nullptr, false, 0, {"subtract"}},
        {GLFW_KEY_KP_ADD, "keypad plus", nullptr, false, 0, {"add"}},
        {GLFW_KEY_P, "P", nullptr, false, 0, {}},
        {GLFW_KEY_M, "M", nullptr, false, 0, {}},
        {GLFW_KEY_A, "unbound A", nullptr, false, 0, {}},
        {GLFW_KEY_SPACE, "unbound space", nullptr, false, 0, {}},
    };
}

TEST(KeyHandling, EveryKeyOfTheTableActsAndPrintsItsPositionLine) {
    for (const KeyCase& c : keyTable()) {
        SCOPED_TRACE(c.label);
        KeyApplication application;
        Matrix4D expected = application.world->getView();
        if (c.expectedView) {
            c.expectedView(expected);
        }

        CoutCapture capture;
        application.manageKey(nullptr, c.key, 0, GLFW_PRESS, 0);

        expectMatrixNear(application.world->getView(), expected);
        const Vector4D shown = c.showsTranslation ? expected.getColumn(3) : Vector4D(0, 0, 0, 0);
        EXPECT_EQ(capture.text(), positionLine(shown));
        EXPECT_EQ(application.keyEventCount, 1);
        EXPECT_EQ(application.pointOfViewChecks, c.pointOfViewChecks);
        EXPECT_EQ(application.editor.calls, c.editorCalls);
    }
}

TEST(KeyHandling, ForwardAndBackwardUseTheAdaptedSpeed) {
    KeyApplication application;
    application.moveSpeed = 5.0f;
    CoutCapture capture;
    application.manageKey(nullptr, GLFW_KEY_Z, 0, GLFW_REPEAT, 0);
    EXPECT_NEAR(application.world->getPosition().z, 8.0f, 1e-5f);
    EXPECT_NEAR(application.world->camera.z, -8.0f, 1e-5f);
    application.manageKey(nullptr, GLFW_KEY_S, 0, GLFW_REPEAT, 0);
    EXPECT_NEAR(application.world->getPosition().z, 3.0f, 1e-5f);
}

TEST(KeyHandling, ATapOfUpTurnsTwiceAndCountsTwoEvents) {
    KeyApplication application;
    Matrix4D expected = application.world->getView();
    expected.rotX(0.1f);
    expected.rotX(0.1f);
    CoutCapture capture;
    application.manageKey(nullptr, GLFW_KEY_UP, 0, GLFW_PRESS, 0);
    application.manageKey(nullptr, GLFW_KEY_UP, 0, GLFW_RELEASE, 0);
    expectMatrixNear(application.world->getView(), expected);
    EXPECT_EQ(application.keyEventCount, 2);
}

TEST(KeyHandling, AnUnboundKeyStillCountsAndPrintsZeros) {
    KeyApplication application;
    CoutCapture capture;
    application.manageKey(nullptr, GLFW_KEY_F5, 0, GLFW_PRESS, 0);
    application.manageKey(nullptr, GLFW_KEY_F5, 0, GLFW_RELEASE, 0);
    EXPECT_EQ(application.keyEventCount, 2);
    EXPECT_EQ(capture.text(), positionLine(Vector4D()) + positionLine(Vector4D()));
}

TEST(KeyHandling, ModelKeysStepThroughTheModels) {
    korvum::ModelManager* manager = korvum::ModelManager::getInstance();
    manager->cleanUp();
    manager->addModel("first", new korvum::ModelShape(manager));
    manager->addModel("second", new korvum::ModelShape(manager));
    KeyApplication application;
    application.modelManager = manager;
    CoutCapture capture;

    application.manageKey(nullptr, GLFW_KEY_P, 0, GLFW_PRESS, 0);
    ASSERT_NE(manager->getCurrentModel(), nullptr);
    EXPECT_EQ(manager->getCurrentModel()->name, "second");
    application.manageKey(nullptr, GLFW_KEY_P, 0, GLFW_PRESS, 0);
    EXPECT_EQ(manager->getCurrentModel(), nullptr);
    application.manageKey(nullptr, GLFW_KEY_M, 0, GLFW_PRESS, 0);
    ASSERT_NE(manager->getCurrentModel(), nullptr);
    EXPECT_EQ(manager->getCurrentModel()->name, "second");
    manager->cleanUp();
}

TEST(KeyHandling, EscapeAsksTheWindowToClose) {
    GLFWwindow* window = GlContext::get().window();
    ASSERT_NE(window, nullptr);
    KeyApplication application;
    application.window = window;
    CoutCapture capture;
    application.manageKey(window, GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);
    EXPECT_TRUE(glfwWindowShouldClose(window));
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    EXPECT_EQ(capture.text(), positionLine(Vector4D()));
}

TEST(KeyHandling, SpawnPointKeepsTheOrientation) {
    KeyApplication application;
    application.world->rotY(0.4f);
    Matrix4D expected = application.world->getView();
    expected.setPosition(0, 0, 0);
    application.moveAtSpawnPoint();
    expectMatrixNear(application.world->getView(), expected);
}

TEST(CursorHandling, CursorIsRememberedAndMovesTheBeam) {
    KeyApplication application;
    application.world->setProjection(0.7853982f, 800, 600, 0.5f, 300.0f);
    application.manageCursorPos(nullptr, 400.7, 299.2);
    EXPECT_DOUBLE_EQ(application.cursorX, 400.7);
    EXPECT_DOUBLE_EQ(application.cursorY, 299.2);
    EXPECT_TRUE(application.world->beamVisible);
}

} // namespace
