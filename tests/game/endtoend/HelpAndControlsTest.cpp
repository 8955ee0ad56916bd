// The help over the scene (F1 and the start's hint) and the smooth controls of the real game,
// on a private display. A client without its server shows a world that stands still, so that
// every pixel that changes is the help's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/game/endtoend/GameInstallation.h"
#include "tests/game/endtoend/GameWindow.h"

namespace endtoend {
namespace {

// A client of a port where no server listens (the discard port of 127.0.0.1).
std::string stillWorld(const std::string& more = "") {
    return smallView() + "<server>\n  <address>127.0.0.1</address>\n  <port>9</port>\n</server>\n" + more;
}

struct Area {
    int left, top, right, bottom; // pixels, right and bottom excluded
    bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Pixels that differ between two pictures of the same size, inside and outside an area.
struct Changes {
    std::size_t inside = 0;
    std::size_t outside = 0;
};

Changes changes(const Picture& a, const Picture& b, const Area& area) {
    Changes found;
    for (int y = 0; y < std::min(a.height, b.height); ++y) {
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const std::uint8_t* p = a.at(x, y);
            const std::uint8_t* q = b.at(x, y);
            if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
                (area.holds(x, y) ? found.inside : found.outside) += 1;
            }
        }
    }
    return found;
}

// Where the help stands in a 640 x 360 window: the controls at the top right, the hint at the
// bottom left.
constexpr Area controlsArea{160, 0, 640, 240};
constexpr Area hintArea{0, 300, 200, 360};

struct HintCase {
    const char* label;
    std::string help; // added to the configuration
    bool hintShown;
};

TEST(GameHelp, F1ShowsTheControlsOverTheSceneAndHidesThemAgain) {
    const HintCase cases[] = {
        {"hint for the first seconds", "", true},
        {"hint turned off", "<Help>\n  <Hint>0</Hint>\n</Help>\n", false},
    };
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.label);
        GameInstallation game("help");
        game.configure(stillWorld(c.help));
        const auto process = game.start(display);
        ASSERT_TRUE(game.waitForLogLine("[Success] world initialized")) << game.describe();
        const std::optional<GameWindow> window = GameWindow::find(display, process->pid());
        ASSERT_TRUE(window.has_value());
        runCommand({"xdotool", "mousemove", "100000", "100000"}, display.environment(), 10s);

        const Picture start = window->captureStill();
        ASSERT_TRUE(window->pressKey("F1"));
        std::this_thread::sleep_for(500ms);
        const Picture help = window->captureStill();
        ASSERT_TRUE(window->pressKey("F1"));
        std::this_thread::sleep_for(500ms);
        const Picture after = window->captureStill();
        ASSERT_EQ(start.width, 640);

        // The controls cover the top left; the hint went with the first F1.
        const Changes shown = changes(start, help, controlsArea);
        EXPECT_GT(shown.inside, 2000u);
        const Changes hintGone = changes(start, help, hintArea);
        EXPECT_EQ(hintGone.inside > 100, c.hintShown) << hintGone.inside;
        EXPECT_EQ(changes(start, help, Area{160, 0, 640, 360}).outside, hintGone.inside)
            << "the scene behind changed";
        // Hidden again, the scene is back as it was, but for the hint.
        const Changes back = changes(start, after, hintArea);
        EXPECT_EQ(back.outside, 0u);
        EXPECT_EQ(back.inside > 100, c.hintShown) << back.inside;

        ASSERT_TRUE(window->pressKey("Escape"));
        EXPECT_EQ(process->wait(30s), 0) << game.describe();
    }
}

TEST(GameHelp, TheHintGoesAfterItsSeconds) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    GameInstallation game("hint");
    game.configure(stillWorld("<Help>\n  <Hint>3</Hint>\n</Help>\n"));
    const auto process = game.start(display);
    ASSERT_TRUE(game.waitForLogLine("[Success] world initialized")) << game.describe();
    const std::optional<GameWindow> window = GameWindow::find(display, process->pid());
    ASSERT_TRUE(window.has_value());
    runCommand({"xdotool", "mousemove", "100000", "100000"}, display.environment(), 10s);
    const Picture early = window->captureStill();
    std::this_thread::sleep_for(4s);
    const Picture late = window->capture();
    const Changes gone = changes(early, late, hintArea);
    EXPECT_GT(gone.inside, 100u);
    EXPECT_EQ(gone.outside, 0u);
    ASSERT_TRUE(window->pressKey("Escape"));
    EXPECT_EQ(process->wait(30s), 0) << game.describe();
}

// The camera as the game reports it after each key event of its smooth controls.
struct Report {
    double dx, dy, dz; // forward direction in the world
    double x, y, z;    // the camera's place in the world
    double time;       // seconds on the game's clock
};

std::vector<Report> reports(const std::vector<std::string>& lines) {
    std::vector<Report> found;
    for (const std::string& line : lines) {
        Report r{};
        if (std::sscanf(line.c_str(),
                        "[Information] View direction: \tv[0]= %lf\tv[1]= %lf\tv[2]= %lf\tv[3]= %*f from "
                        "\tv[0]= %lf\tv[1]= %lf\tv[2]= %lf\tv[3]= %*f at %lf",
                        &r.dx, &r.dy, &r.dz, &r.x, &r.y, &r.z, &r.time) == 7) {
            found.push_back(r);
        }
    }
    return found;
}

double angleBetween(const Report& a, const Report& b) {
    const double dot = a.dx * b.dx + a.dy * b.dy + a.dz * b.dz;
    const double na = std::sqrt(a.dx * a.dx + a.dy * a.dy + a.dz * a.dz);
    const double nb = std::sqrt(b.dx * b.dx + b.dy * b.dy + b.dz * b.dz);
    return std::acos(std::clamp(dot / (na * nb), -1.0, 1.0));
}

double distance(const Report& a, const Report& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

struct HoldCase {
    const char* label;
    std::string controls;              // the Controls element's children
    bool fastRepeat;                   // the display repeats held keys 40 times a second
    std::vector<std::string> turnKeys; // held for a second
    double turnSpeed;                  // radians per second
    bool flies;                        // forward at 20 units a second while turning
};

TEST(GameSmoothControls, AKeyHeldForASecondTurnsByTheSpeedWhateverTheKeyRepeat) {
    // A turning speed of 1 rad/s: even a hold that a busy machine makes twice as long stays
    // below half a turn, where the angle between two directions tells the turn.
    const std::string smooth = "<Smooth></Smooth><TurnSpeed>1</TurnSpeed>";
    const HoldCase cases[] = {
        {"turn, no repeat", smooth, false, {"Left"}, 1.0, false},
        {"turn, fast repeat", smooth, true, {"Left"}, 1.0, false},
        {"own speed", "<Smooth></Smooth><TurnSpeed>0.5</TurnSpeed>", true, {"Right"}, 0.5, false},
        {"fly and turn", smooth, false, {"z", "Left"}, 1.0, true},
        {"WASD turn", smooth + "<WASD></WASD>", false, {"a"}, 1.0, false},
        {"WASD fly and turn", smooth + "<WASD></WASD>", true, {"w", "d"}, 1.0, true},
        {"WASD leaves the arrows", smooth + "<WASD></WASD>", false, {"Left"}, 0.0, false},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.label);
        XvfbDisplay display;
        ASSERT_TRUE(display.isReady());
        if (c.fastRepeat) {
            ASSERT_EQ(
                runCommand({"xset", "r", "on", "r", "rate", "200", "40"}, display.environment(), 10s).status,
                0);
        }
        GameInstallation game("smooth");
        game.configure(
            stillWorld("<Controls>" + c.controls + "</Controls>\n<Help>\n  <Hint>0</Hint>\n</Help>\n"));
        const auto process = game.start(display);
        ASSERT_TRUE(game.waitForLogLine("[Success] world initialized")) << game.describe();
        const std::optional<GameWindow> window = GameWindow::find(display, process->pid());
        ASSERT_TRUE(window.has_value());
        // Keys pressed while the first frames are still being drawn would reach the game late.
        window->captureStill();
        // Where the camera starts: reported by an unbound key.
        ASSERT_TRUE(window->pressKey("F2", 50ms));
        ASSERT_TRUE(window->holdKeys(c.turnKeys, 1s));
        // The turn after the last release lands at the next frame: F2 comes once it is drawn.
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(window->pressKey("F2", 50ms));
        ASSERT_TRUE(
            waitUntil([&] { return reports(game.logLines()).size() >= 2 + 2 * c.turnKeys.size() + 2; }, 10s))
            << game.describe();
        const std::vector<Report> seen = reports(game.logLines());
        // The unbound F2 reports the camera before and after the hold.
        const Report& before = seen[1];
        const Report& after = seen.back();
        const Report& lastRelease = seen[seen.size() - 3];
        // The keys are held for a second, as the game's clock saw their events (xdotool and a
        // busy game can be late by a good part of it); the turn is the speed times that.
        const double held = lastRelease.time - seen[2].time;
        EXPECT_GT(held, 0.5);
        EXPECT_LT(held, 2.5);
        const double turned = c.turnSpeed * held;
        EXPECT_NEAR(angleBetween(before, after), turned, 0.05 + 0.05 * turned);
        // Forward while turning: an arc of radius 20 / speed, seen from its start as its chord.
        const double flown = c.flies ? 2.0 * (20.0 / c.turnSpeed) * std::sin(turned / 2.0) : 0.0;
        EXPECT_NEAR(distance(before, after), flown, 0.2 + 0.1 * flown);

        ASSERT_TRUE(window->pressKey("Escape"));
        EXPECT_EQ(process->wait(30s), 0) << game.describe();
    }
}

} // namespace
} // namespace endtoend
