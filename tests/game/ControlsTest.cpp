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

struct KeyEvent {
    int key;
    bool down;
    double time;
};

TEST(SmoothControls, KeysActByTheirSpeedTimesTheTimeTheyWereDownAndCombine) {
    struct Case {
        const char* label;
        std::vector<KeyEvent> events;
        double end; // frames every 1/60 s from 0 to this time, the events between them
        Camera expected;
    };
    const Case cases[] = {
        {"right for a second",
         {{GLFW_KEY_RIGHT, true, 0.5}, {GLFW_KEY_RIGHT, false, 1.5}},
         2.0,
         {1.5f, 0.0f, 0.0f}},
        // Repeats of a held key change nothing.
        {"repeated",
         {{GLFW_KEY_LEFT, true, 0.1},
          {GLFW_KEY_LEFT, true, 0.3},
          {GLFW_KEY_LEFT, true, 0.35},
          {GLFW_KEY_LEFT, false, 0.6}},
         1.0,
         {-0.75f, 0.0f, 0.0f}},
        // Within one frame: a tap shorter than a frame still turns by its length.
        {"tap", {{GLFW_KEY_RIGHT, true, 0.101}, {GLFW_KEY_RIGHT, false, 0.111}}, 0.5, {0.015f, 0.0f, 0.0f}},
        // As the framework's up arrow (rotX by a positive angle), like a pilot's stick: nose down.
        {"up", {{GLFW_KEY_UP, true, 0.0}, {GLFW_KEY_UP, false, 1.0}}, 1.0, {0.0f, -1.5f, 0.0f}},
        {"forward", {{GLFW_KEY_Z, true, 0.2}, {GLFW_KEY_Z, false, 1.2}}, 1.5, {0.0f, 0.0f, 20.0f}},
        {"held to the end", {{GLFW_KEY_S, true, 0.5}}, 1.0, {0.0f, 0.0f, 10.0f}},
        {"opposite keys cancel",
         {{GLFW_KEY_Z, true, 0.2},
          {GLFW_KEY_S, true, 0.2},
          {GLFW_KEY_Z, false, 0.7},
          {GLFW_KEY_S, false, 0.7}},
         1.0,
         {0.0f, 0.0f, 0.0f}},
        {"other keys", {{GLFW_KEY_P, true, 0.2}, {GLFW_KEY_P, false, 0.7}}, 1.0, {0.0f, 0.0f, 0.0f}},
        // Forward while turning: an arc of radius 20 / 1.5 swept by 1.5 rad, seen as its chord.
        {"fly and turn",
         {{GLFW_KEY_Z, true, 0.0},
          {GLFW_KEY_LEFT, true, 0.0},
          {GLFW_KEY_Z, false, 1.0},
          {GLFW_KEY_LEFT, false, 1.0}},
         1.0,
         {-1.5f, 0.0f, 2.0f * (20.0f / 1.5f) * std::sin(0.75f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SmoothControls controls;
        World world;
        std::size_t next = 0;
        bool moved = false;
        const int frames = static_cast<int>(c.end * 60.0 + 0.5);
        for (int frame = 0; frame <= frames; ++frame) {
            const double now = frame / 60.0;
            for (; next < c.events.size() && c.events[next].time <= now; ++next) {
                controls.keyEvent(c.events[next].key, c.events[next].down, c.events[next].time);
            }
            moved = controls.apply(world, now) || moved;
        }
        const Camera camera = cameraOf(world);
        EXPECT_NEAR(camera.yaw, c.expected.yaw, 2e-3f);
        EXPECT_NEAR(camera.pitch, c.expected.pitch, 2e-3f);
        EXPECT_NEAR(camera.distance, c.expected.distance, 0.05f);
        const std::string label = c.label;
        EXPECT_EQ(moved, label != "opposite keys cancel" && label != "other keys");
    }
}

TEST(SmoothControls, SpeedsAreTheirsAndTheFirstFrameOnlyStartsTheClock) {
    SmoothControls controls;
    controls.turnSpeed = 0.5f;
    controls.flySpeed = 4.0f;
    World world;
    controls.keyEvent(GLFW_KEY_RIGHT, true, 0.0);
    controls.keyEvent(GLFW_KEY_Z, true, 0.0);
    EXPECT_FALSE(controls.apply(world, 5.0)) << "the time before the first frame counts";
    EXPECT_TRUE(controls.apply(world, 5.2));
    EXPECT_NEAR(cameraOf(world).yaw, 0.1f, 1e-4f);
    EXPECT_NEAR(cameraOf(world).distance, 0.8f, 1e-4f);
}

} // namespace
