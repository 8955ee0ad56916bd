#include "application/World.h"
#include "game/HelpOverlay.h"
#include "game/KeyLayout.h"
#include "game/SmoothControls.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using korvum::HelpOverlay;
using korvum::KeyLayout;
using korvum::SmoothControls;
using korvum::World;

namespace {

TEST(KeyLayout, WasdTakesThePlaceOfZAndTheSideArrows) {
    struct Case {
        int key;
        int framework; // what the framework gets in the WASD layout
    };
    const Case cases[] = {
        {GLFW_KEY_W, GLFW_KEY_Z},           {GLFW_KEY_A, GLFW_KEY_LEFT},    {GLFW_KEY_D, GLFW_KEY_RIGHT},
        {GLFW_KEY_S, GLFW_KEY_S},           {GLFW_KEY_Z, GLFW_KEY_UNKNOWN}, {GLFW_KEY_LEFT, GLFW_KEY_UNKNOWN},
        {GLFW_KEY_RIGHT, GLFW_KEY_UNKNOWN}, {GLFW_KEY_UP, GLFW_KEY_UP},     {GLFW_KEY_DOWN, GLFW_KEY_DOWN},
        {GLFW_KEY_ESCAPE, GLFW_KEY_ESCAPE}, {GLFW_KEY_P, GLFW_KEY_P},
    };
    const KeyLayout framework;
    const KeyLayout wasd(KeyLayout::Kind::Wasd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(framework.toFramework(c.key), c.key);
        EXPECT_EQ(wasd.toFramework(c.key), c.framework);
        if (c.framework != GLFW_KEY_UNKNOWN) {
            EXPECT_EQ(wasd.keyFor(c.framework), c.key);
            EXPECT_EQ(framework.keyFor(c.framework), c.framework);
        }
    }
    EXPECT_STREQ(wasd.nameFor(GLFW_KEY_Z), "W");
    EXPECT_STREQ(framework.nameFor(GLFW_KEY_Z), "Z");
    EXPECT_STREQ(wasd.nameFor(GLFW_KEY_LEFT), "A");
    EXPECT_STREQ(framework.nameFor(GLFW_KEY_LEFT), "Left");
}

TEST(HelpOverlay, ControlsNameTheKeysOfTheLayout) {
    const std::vector<std::string> azerty = HelpOverlay::controlLines(KeyLayout(), false);
    const std::vector<std::string> wasd = HelpOverlay::controlLines(KeyLayout(KeyLayout::Kind::Wasd), true);
    ASSERT_EQ(azerty.size(), wasd.size());
    EXPECT_EQ(azerty[2], "Left / Right: turn left / right");
    EXPECT_EQ(wasd[2], "A / D: turn left / right");
    EXPECT_EQ(azerty[4], "Z / S: forward / backward (faster while held)");
    EXPECT_EQ(wasd[4], "W / S: forward / backward");
    EXPECT_EQ(azerty.back(), "Escape: quit");
}

// The camera's forward direction and its distance from the origin.
struct Camera {
    float yaw;   // angle of the forward direction round the vertical, 0 along -z
    float pitch; // angle of the forward direction above the horizontal
    float distance;
};

Camera cameraOf(const World& world) {
    const Vector4D& d = world.cameraDirection;
    const Vector4D p = world.getPosition();
    return {std::atan2(d.x, -d.z), std::asin(d.y), std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z)};
}

TEST(SmoothControls, HeldKeysActByTheirSpeedTimesTheFrameAndCombine) {
    struct Case {
        const char* label;
        SmoothControls::Held held;
        int frames;
        float seconds; // of each frame
        Camera expected;
    };
    SmoothControls::Held right;
    right.right = true;
    SmoothControls::Held left;
    left.left = true;
    SmoothControls::Held up;
    up.up = true;
    SmoothControls::Held forward;
    forward.forward = true;
    SmoothControls::Held opposite;
    opposite.forward = opposite.backward = opposite.left = opposite.right = true;
    SmoothControls::Held flyAndTurn;
    flyAndTurn.forward = flyAndTurn.left = true;
    const Case cases[] = {
        // A second of turning, however it is cut into frames.
        {"right, 60 frames", right, 60, 1.0f / 60.0f, {1.5f, 0.0f, 0.0f}},
        {"right, 7 frames", right, 7, 1.0f / 7.0f, {1.5f, 0.0f, 0.0f}},
        {"left", left, 10, 0.05f, {-0.75f, 0.0f, 0.0f}},
        // As the framework's up arrow (rotX by a positive angle), like a pilot's stick: nose down.
        {"up", up, 20, 0.05f, {0.0f, -1.5f, 0.0f}},
        {"forward", forward, 50, 0.02f, {0.0f, 0.0f, 20.0f}},
        {"opposite keys cancel", opposite, 50, 0.02f, {0.0f, 0.0f, 0.0f}},
        // A stalled frame counts as a quarter of a second.
        {"stall", right, 1, 3.0f, {0.375f, 0.0f, 0.0f}},
        // Turning while flying: an arc of radius 20 / 1.5 swept by 1.5 rad; the chord is its length.
        {"fly and turn", flyAndTurn, 100, 0.01f, {-1.5f, 0.0f, 2.0f * (20.0f / 1.5f) * std::sin(0.75f)}},
    };
    const SmoothControls controls;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        World world;
        bool moved = false;
        for (int frame = 0; frame < c.frames; ++frame) {
            moved = controls.apply(world, c.held, c.seconds) || moved;
        }
        const Camera camera = cameraOf(world);
        EXPECT_NEAR(camera.yaw, c.expected.yaw, 2e-3f);
        EXPECT_NEAR(camera.pitch, c.expected.pitch, 2e-3f);
        EXPECT_NEAR(camera.distance, c.expected.distance, 0.05f);
        EXPECT_EQ(moved, std::string(c.label) != "opposite keys cancel");
    }
}

TEST(SmoothControls, SpeedsAreTheirsAndNoKeyOrNoTimeMovesNothing) {
    SmoothControls controls;
    controls.turnSpeed = 0.5f;
    controls.flySpeed = 4.0f;
    SmoothControls::Held held;
    World world;
    EXPECT_FALSE(controls.apply(world, held, 0.1f));
    held.right = held.forward = true;
    EXPECT_FALSE(controls.apply(world, held, 0.0f));
    EXPECT_TRUE(controls.apply(world, held, 0.2f));
    EXPECT_NEAR(cameraOf(world).yaw, 0.1f, 1e-4f);
    EXPECT_NEAR(cameraOf(world).distance, 0.8f, 1e-4f);
}

} // namespace
