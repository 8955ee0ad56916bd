// scripts/play --network: a server and a client of one game started side by side on a private
// display, each showing the other's ship, and ended together.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/game/endtoend/GameInstallation.h"
#include "tests/game/endtoend/GameWindow.h"

namespace endtoend {
namespace {

// Pixels of the ship's painted hull and canopy: clearly blue-grey or cyan. The asteroids are
// brown, the background almost black, and the fog only darkens.
std::size_t shipPixels(const Picture& picture) {
    std::size_t ship = 0;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        const int red = picture.rgb[i];
        const int blue = picture.rgb[i + 2];
        ship += blue > 60 && blue > red + 12 ? 1 : 0;
    }
    return ship;
}

struct Placed {
    pid_t pid = 0;
    bool server = false;
    int x = 0, y = 0, width = 0, height = 0;
};

// The visible game windows of the display with their process and place.
std::vector<Placed> gameWindows(const XvfbDisplay& display) {
    std::vector<Placed> placed;
    const CommandResult ids = runCommand(
        {"xdotool", "search", "--all", "--onlyvisible", "--name", "^Vortall$"}, display.environment(), 10s);
    for (const std::string& id : linesOf(ids.output)) {
        Placed window;
        const CommandResult pid = runCommand({"xdotool", "getwindowpid", id}, display.environment(), 10s);
        const CommandResult geometry =
            runCommand({"xdotool", "getwindowgeometry", "--shell", id}, display.environment(), 10s);
        window.pid = std::atoi(pid.output.c_str());
        for (const std::string& line : linesOf(geometry.output)) {
            std::sscanf(line.c_str(), "X=%d", &window.x);
            std::sscanf(line.c_str(), "Y=%d", &window.y);
            std::sscanf(line.c_str(), "WIDTH=%d", &window.width);
            std::sscanf(line.c_str(), "HEIGHT=%d", &window.height);
        }
        window.server = readFile("/proc/" + std::to_string(window.pid) + "/cmdline").find("--server") !=
                        std::string::npos;
        placed.push_back(window);
    }
    return placed;
}

bool overlap(const Placed& a, const Placed& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The scripts/play of the sources, starting the installation's game on the display.
class PlayNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.isReady());
        game.configure(smallView());
        ChildProcess::Options options;
        options.environment = display.programEnvironment();
        options.environment.emplace_back("VORTALL_PLAY_EXECUTABLE", game.executable().string());
        options.outputFile = game.bin() / "play.txt";
        play = std::make_unique<ChildProcess>(
            std::vector<std::string>{std::string(VORTALL_SOURCE_DIR) + "/scripts/play", "--network"},
            options);
        ASSERT_TRUE(waitUntil([&] { return gameWindows(display).size() == 2; }, 60s)) << describe();
        const std::vector<Placed> windows = gameWindows(display);
        for (const Placed& window : windows) {
            (window.server ? server : client) = window;
        }
        ASSERT_TRUE(server.server && !client.server) << describe();
        serverWindow = GameWindow::find(display, server.pid);
        clientWindow = GameWindow::find(display, client.pid);
        ASSERT_TRUE(serverWindow && clientWindow);
        // The client shows the server's states once they arrive.
        ASSERT_TRUE(waitUntil([&] { return countInLogs("[Information] Server message Id: ") >= 10; }, 30s))
            << describe();
    }

    std::size_t countInLogs(const std::string& prefix) const {
        std::size_t count = 0;
        for (const fs::path& log : game.logFiles()) {
            for (const std::string& line : linesOf(readFile(log))) {
                count += startsWith(line, prefix) ? 1 : 0;
            }
        }
        return count;
    }

    // Both logs end with the teardown: each game ended as a closed window ends it.
    void expectBothEndedCleanly() {
        EXPECT_EQ(play->wait(60s), 0) << describe();
        const std::vector<fs::path> logs = game.logFiles();
        ASSERT_EQ(logs.size(), 2u) << describe();
        for (const fs::path& log : logs) {
            const std::vector<std::string> lines = linesOf(readFile(log));
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), "[information] End logging events") << log;
        }
        EXPECT_TRUE(gameWindows(display).empty()) << "a window was left";
    }

    std::string describe() const { return "scripts/play:\n" + readFile(game.bin() / "play.txt"); }

    XvfbDisplay display;
    GameInstallation game{"play_network"};
    std::unique_ptr<ChildProcess> play;
    Placed server;
    Placed client;
    std::optional<GameWindow> serverWindow;
    std::optional<GameWindow> clientWindow;
};

TEST_F(PlayNetwork, TwoWindowsSideBySideEachShowingTheOthersShipAndEndingTogether) {
    EXPECT_FALSE(overlap(server, client))
        << server.x << "," << server.y << " " << server.width << "x" << server.height << " / " << client.x
        << "," << client.y << " " << client.width << "x" << client.height;
    EXPECT_GT(server.width, 800);
    EXPECT_LT(server.x, client.x) << "the server is on the left";

    // No selection beam follows the pointer into the pictures.
    runCommand({"xdotool", "mousemove", "100000", "100000"}, display.environment(), 10s);
    // At the start each ship is out of the other's sight: the server looks up from the origin,
    // the client from (15, 10, -20) away from it. The server looks level again (ten key events
    // of 0.1 down undo the start's pitch of 1.0), the client turns round (32 events of 0.1).
    for (int tap = 0; tap < 5; ++tap) {
        ASSERT_TRUE(serverWindow->pressKey("Down"));
    }
    for (int tap = 0; tap < 16; ++tap) {
        ASSERT_TRUE(clientWindow->pressKey("Left"));
        std::this_thread::sleep_for(200ms);
    }
    std::this_thread::sleep_for(1s);
    EXPECT_GT(shipPixels(serverWindow->capture()), 50u) << "the server does not show the client's ship";
    EXPECT_GT(shipPixels(clientWindow->capture()), 50u) << "the client does not show the server's ship";

    ASSERT_TRUE(clientWindow->pressKey("Escape"));
    expectBothEndedCleanly();
}

TEST_F(PlayNetwork, EndingTheServerEndsTheClient) {
    ASSERT_TRUE(serverWindow->pressKey("Escape"));
    expectBothEndedCleanly();
}

} // namespace
} // namespace endtoend
