// The real game, alone on a private display: started from its own installation, looked at,
// and ended with the Escape key; and starts that fail at one missing piece of data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/endtoend/GameInstallation.h"
#include "tests/game/endtoend/GameWindow.h"
#include "tests/game/endtoend/LogLines.h"

namespace endtoend {
namespace {

// Pixels whose colour moved by more than a little between two pictures of the same size.
std::size_t changedPixels(const Picture& before, const Picture& after) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 2 < before.rgb.size() && i + 2 < after.rgb.size(); i += 3) {
        int difference = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            difference += std::abs(before.rgb[i + c] - after.rgb[i + c]);
        }
        changed += difference > 24 ? 1 : 0;
    }
    return changed;
}

// Pixels well brighter than the game's very dark blue background.
std::size_t litPixels(const Picture& picture) {
    std::size_t lit = 0;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        lit += picture.rgb[i] + picture.rgb[i + 1] + picture.rgb[i + 2] > 60 ? 1 : 0;
    }
    return lit;
}

TEST(GameStandalone, StartsDrawsAMovingWorldAndEndsWithEscape) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    GameInstallation game("standalone");
    game.configure(smallView());
    const auto process = game.start(display);
    ASSERT_TRUE(game.waitForLogLine("[Success] world initialized")) << game.describe();
    const std::optional<GameWindow> window = GameWindow::find(display, process->pid());
    ASSERT_TRUE(window.has_value()) << game.describe();

    // The asteroids are spawned at the first step, then drift and spin: the picture changes.
    ASSERT_TRUE(waitUntil([&] { return litPixels(window->capture()) > 0; }, 20s)) << "nothing drawn";
    const Picture first = window->capture();
    std::this_thread::sleep_for(1500ms);
    const Picture later = window->capture();
    ASSERT_EQ(first.width, 640);
    ASSERT_EQ(first.height, 360);
    EXPECT_GT(changedPixels(first, later), 20u) << "the world stands still";
    EXPECT_TRUE(process->isRunning());

    ASSERT_TRUE(window->pressKey("Escape"));
    EXPECT_EQ(process->wait(30s), 0) << game.describe();

    expectLinesMatch(lifecycleLines(game.logLines()),
                     concatenated(concatenated(startUpLines, worldLines), teardownLines));
    // Before the log opens: the game's counts, the data directory and the log's name.
    const std::string data = game.data().string() + "/";
    const std::vector<std::string> console = linesOf(game.consoleText());
    ASSERT_EQ(game.logFiles().size(), 1u);
    expectLinesMatch(console,
                     {
                         "Buffer size: 8082",
                         "COUNT_Enemies: 50",
                         "COUNT_Bullets: 50",
                         "COUNT_Explosions: 20",
                         "[information] Executable Path: */bin/Vortall",
                         "[Information] tag being parsed: Absolute",
                         "[information] Path directory: */data/",
                         "[information] Please note that shaders are to be in subdirectory 'Shaders'",
                         "[information] .log file record all information for debugging",
                         "Path changed: */data/",
                         "[information] log is now directed to file */data/Vortall_####_##_##_##-##-##.log",
                     });
    EXPECT_NE(game.consoleText().find("Path changed: " + data + "\n"), std::string::npos);
    EXPECT_NE(
        game.consoleText().find("log is now directed to file " + game.logFiles().front().string() + "\n"),
        std::string::npos);
}

struct FailingStart {
    const char* label;
    const char* removedFile;            // taken out of the data directory
    const char* modelList;              // replaces models.txt when not null
    std::vector<std::string> lastLines; // the end of the log
};

TEST(GameStandalone, AStartThatFailsEndsWithStatusOneAndItsMessage) {
    const FailingStart cases[] = {
        {"missing shader program",
         "Shaders/shaderLeaf.gdef",
         nullptr,
         {"[ERROR] unable to establish shader program"}},
        {"missing model list", "models.txt", nullptr, {"[ERROR] unable to init Model manager"}},
        {"unknown model",
         nullptr,
         "3\nasteroid ModelShape 1 asteroid.obj\nasteroid2 ModelShape 1 asteroid2.obj\nship ModelShape 1 "
         "spaceship.obj\n",
         {"[ERROR] model spaceship is not loaded: check models.txt", "[ERROR] unable to initialize world"}},
    };
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    for (const FailingStart& c : cases) {
        SCOPED_TRACE(c.label);
        GameInstallation game("failing_start");
        game.configure(smallView());
        if (c.removedFile != nullptr) {
            game.removeData(c.removedFile);
        }
        if (c.modelList != nullptr) {
            game.writeData("models.txt", c.modelList);
        }
        EXPECT_EQ(game.start(display)->wait(60s), 1) << game.describe();
        const std::vector<std::string> log = game.logLines();
        ASSERT_GE(log.size(), c.lastLines.size()) << game.describe();
        EXPECT_EQ(
            std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(c.lastLines.size()), log.end()),
            c.lastLines)
            << game.describe();
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("[Success] world initialized")), 0);
    }
}

} // namespace
} // namespace endtoend
