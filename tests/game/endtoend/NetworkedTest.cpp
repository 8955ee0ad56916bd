// A server and a client of the real game on one private display, talking over UDP on
// 127.0.0.1, each from its own installation; and a client whose server is absent.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/endtoend/GameInstallation.h"
#include "tests/game/endtoend/GameWindow.h"
#include "tests/game/endtoend/LogLines.h"
#include "tests/game/peers/PlainServer.h"
#include "tests/support/Loopback.h"

namespace endtoend {
namespace {

std::string serverConfiguration(int port, int farDistance) {
    return smallView(farDistance) + "<isServer>\n  <port>" + std::to_string(port) + "</port>\n</isServer>\n";
}

std::string clientConfiguration(int port, int farDistance = 300) {
    return smallView(farDistance) + "<server>\n  <address>127.0.0.1</address>\n  <port>" +
           std::to_string(port) + "</port>\n</server>\n";
}

// The numbers that follow a prefix in the log lines that start with it.
std::vector<double> numbersAfter(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<double> numbers;
    for (const std::string& line : lines) {
        if (startsWith(line, prefix)) {
            numbers.push_back(std::stod(line.substr(prefix.size())));
        }
    }
    return numbers;
}

constexpr const char* serverMessageId = "[Information] Server message Id: ";
constexpr const char* stateLength = "Length of buffer after receiving: ";
constexpr const char* managerRequest = "Manager request - ";
constexpr const char* noUpdate = "[Information] No update from server !";

// State lengths once the header is read: two matrices and one flag per asteroid, explosion
// and bullet, plus a matrix per live asteroid and bullet (and its age for an explosion).
constexpr double stateWithNothingFlying = 248 + 64 * 50; // the fifty asteroids
constexpr double stateWithOneBullet = stateWithNothingFlying + 64;

// The camera translation printed after each key event on the client.
struct Position {
    double x, y, z;
};

std::vector<Position> keyPositions(const std::vector<std::string>& lines) {
    std::vector<Position> positions;
    for (const std::string& line : lines) {
        Position p{};
        if (std::sscanf(line.c_str(), "[information] Position in world: \tv[0]= %lf\tv[1]= %lf\tv[2]= %lf",
                        &p.x, &p.y, &p.z) == 3) {
            positions.push_back(p);
        }
    }
    return positions;
}

// A server and its client, both running with their windows side by side.
class NetworkedGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.isReady());
        port = freeUdpPort();
        ASSERT_NE(port, 0);
        serverGame.configure(serverConfiguration(port, serverFarDistance));
        clientGame.configure(clientConfiguration(port));

        server = serverGame.start(display);
        ASSERT_TRUE(serverGame.waitForLogLine("[Success] world initialized")) << serverGame.describe();
        client = clientGame.start(display);
        ASSERT_TRUE(clientGame.waitForLogLine("[Success] world initialized")) << clientGame.describe();

        serverWindow = GameWindow::find(display, server->pid());
        clientWindow = GameWindow::find(display, client->pid());
        ASSERT_TRUE(serverWindow.has_value() && clientWindow.has_value());
        ASSERT_TRUE(clientWindow->moveTo(0, 0));
        ASSERT_TRUE(serverWindow->moveTo(700, 0));
        // The client shows the server's world once state messages arrive.
        ASSERT_TRUE(clientGame.waitForLogLine(serverMessageId, 30s, 10)) << clientGame.describe();
    }

    // Ends both games with Escape, each with status 0 and the teardown at the end of its log.
    void endBoth() {
        for (auto [game, window, process] : {std::tuple{&clientGame, &clientWindow, client.get()},
                                             std::tuple{&serverGame, &serverWindow, server.get()}}) {
            ASSERT_TRUE((*window)->pressKey("Escape"));
            EXPECT_EQ(process->wait(30s), 0) << game->describe();
            expectTeardownAtTheEnd(*game);
        }
    }

    // What the server's player sees, and so how long its frames and steps take.
    int serverFarDistance = 300;
    XvfbDisplay display;
    int port = 0;
    GameInstallation serverGame{"server"};
    GameInstallation clientGame{"client"};
    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<ChildProcess> client;
    std::optional<GameWindow> serverWindow;
    std::optional<GameWindow> clientWindow;
};

TEST_F(NetworkedGame, TheServerStartsItsRoleAndTheClientShowsItsNumberedStates) {
    const std::string portLine = "Port: " + std::to_string(port);
    expectLinesMatch(lifecycleLines(serverGame.logLines()),
                     concatenated(startUpLines,
                                  {
                                      "[Information] application is server",
                                      portLine,
                                      "[Success] server is now connected before accepting potential clients!",
                                      "[Success] server is now reading in pool the messages !",
                                      "[Information] Joystick information: 0",
                                      "[Success] world initialized",
                                  }));
    expectLinesMatch(lifecycleLines(clientGame.logLines()),
                     concatenated(startUpLines, {
                                                    "[Success] client is now reading in pool the messages !",
                                                    "[Information] Joystick information: 0",
                                                    "[Success] world initialized",
                                                }));

    // The client keeps only the newest message: the numbers it shows only grow.
    const std::vector<std::string> log = clientGame.logLines();
    const std::vector<double> ids = numbersAfter(log, serverMessageId);
    ASSERT_GE(ids.size(), 10u);
    for (std::size_t i = 1; i < ids.size(); ++i) {
        EXPECT_GT(ids[i], ids[i - 1]);
    }
    EXPECT_GT(ids.front(), 0.0) << "the message numbered 0 is not accepted";
    // Every state carries the fifty asteroids; nothing has been fired, so nothing else flies.
    const std::vector<double> lengths = numbersAfter(log, stateLength);
    ASSERT_EQ(lengths.size(), ids.size());
    for (double length : lengths) {
        EXPECT_EQ(length, stateWithNothingFlying);
    }
    // The server registered the client from its connection message, which the client sends
    // again about once a second to keep its place; no request came.
    EXPECT_GE(serverGame.countLogLines("[Success] server got message! Type is: 1"), 1u);
    EXPECT_EQ(serverGame.countLogLines("[Success] server got message! Type is: 0"), 0u);
    EXPECT_EQ(serverGame.countLogLines(managerRequest), 0u);
    endBoth();
}

// Pixels of the laser bolt in a square around a window position: its near-white core, or its
// glow, clearly bluer than red, unlike the grey and brown asteroids, the orange explosions and
// the very dark blue background.
std::size_t boltPixelsAround(const Picture& picture, int centreX, int centreY, int halfSide) {
    std::size_t count = 0;
    for (int y = std::max(0, centreY - halfSide); y < std::min(picture.height, centreY + halfSide); ++y) {
        for (int x = std::max(0, centreX - halfSide); x < std::min(picture.width, centreX + halfSide); ++x) {
            const std::uint8_t* rgb = picture.at(x, y);
            const bool glow = rgb[2] > 70 && rgb[1] > 40 && rgb[2] >= rgb[0] + 15;
            const bool core = rgb[0] > 230 && rgb[1] > 230 && rgb[2] > 230;
            count += glow || core ? 1 : 0;
        }
    }
    return count;
}

// Whether the picture shows a bolt at the position, and not the selection beam: the beam
// is drawn with the laser's colours too, from below the camera to the point under the
// cursor, so it always covers the band below that point as well.
bool showsBoltAt(const Picture& picture, int x, int y) {
    return boltPixelsAround(picture, x, y, 12) > 0 && boltPixelsAround(picture, x, y + 60, 20) == 0;
}

// Whether every pixel in a square around a window position is background: very dark, with no
// rock, explosion or laser light in it.
bool isDarkAround(const Picture& picture, int centreX, int centreY, int halfSide) {
    for (int y = std::max(0, centreY - halfSide); y < std::min(picture.height, centreY + halfSide); ++y) {
        for (int x = std::max(0, centreX - halfSide); x < std::min(picture.width, centreX + halfSide); ++x) {
            const std::uint8_t* rgb = picture.at(x, y);
            if (std::max({rgb[0], rgb[1], rgb[2]}) > 40) {
                return false;
            }
        }
    }
    return true;
}

struct WindowPoint {
    int x = 0;
    int y = 0;
};

// A point of the upper right of the window with open sky around it and in the band below it
// (which showsBoltAt reads): a shot there is neither hidden by a rock drifting in front of the
// camera nor by an earlier explosion. The beam to a pointer resting at the upper left stays
// away from it.
std::optional<WindowPoint> openSkyPoint(const Picture& picture) {
    for (int y = 70; y <= 150; y += 20) {
        for (int x = 600; x >= 320; x -= 20) {
            if (isDarkAround(picture, x, y, 24) && isDarkAround(picture, x, y + 60, 24)) {
                return WindowPoint{x, y};
            }
        }
    }
    return std::nullopt;
}

// A server that sees only 60 units far draws few asteroids and steps quickly. (A server whose
// steps take longer than 0.035 s finds every client shot inside the client's own ship at
// once: the shot starts 10 units ahead of the client's camera, where that ship is, and the
// hit test sweeps the bullet backwards as well, by its speed times the step.)
class NetworkedGameWithQuickServer : public NetworkedGame {
protected:
    NetworkedGameWithQuickServer() { serverFarDistance = 60; }
};

TEST_F(NetworkedGameWithQuickServer, AClickInTheClientFiresTheBulletOnTheServerAndTheClientShowsIt) {
    // The pointer rests away from the shot, so the beam that follows it stays away too.
    constexpr int restX = 40;
    constexpr int restY = 40;
    ASSERT_TRUE(clientWindow->pointAt(restX, restY));
    std::this_thread::sleep_for(300ms);
    // The asteroids drift, and a slow machine gives them time to come close to the camera:
    // each shot goes to open sky as the window shows it just before.
    WindowPoint target;
    auto aim = [&] {
        return waitUntil(
            [&] {
                const std::optional<WindowPoint> open = openSkyPoint(clientWindow->capture());
                target = open.value_or(target);
                return open.has_value();
            },
            20s);
    };
    auto shoot = [&] {
        return clientWindow->clickAt(target.x, target.y) && clientWindow->pointAt(restX, restY);
    };
    ASSERT_TRUE(aim()) << "no open sky in the client's window";
    std::size_t statesBefore = clientGame.countLogLines(stateLength);
    ASSERT_TRUE(shoot());

    // The spawn request (origin, velocity, up and its code) reaches the server, which
    // acknowledges it and handles it in its next step.
    ASSERT_TRUE(serverGame.waitForLogLine(managerRequest, 15s)) << serverGame.describe();
    EXPECT_EQ(serverGame.logLinesStartingWith(managerRequest),
              std::vector<std::string>{"Manager request - Buffer size: 8082Buffer length: 50"});
    // A slow acknowledgement makes the client send the request again; it is handled once all
    // the same (the one line above).
    EXPECT_GE(serverGame.countLogLines("[Success] server got message! Type is: 0"), 1u);
    EXPECT_TRUE(clientGame.waitForLogLine("[Information] client got ACK for: ", 15s))
        << clientGame.describe();

    // Then the states carry the live bullet (64 bytes more), and the client draws the bolt
    // where it clicked: the shot flies away along the ray through that point, so it stays
    // there while it shrinks, for a few tenths of a second. A picture may miss it, and a
    // server slowed down by a busy machine may still find the shot inside the client's ship
    // (an explosion and no bullet), so more shots are allowed, each from a quiet state.
    std::string shots;
    bool shown = false;
    for (int shot = 0; shot < 10 && !shown; ++shot) {
        if (shot > 0) {
            ASSERT_TRUE(waitUntil(
                [&] {
                    const std::vector<double> lengths = numbersAfter(clientGame.logLines(), stateLength);
                    return !lengths.empty() && lengths.back() == stateWithNothingFlying;
                },
                10s));
            ASSERT_TRUE(aim()) << "no open sky in the client's window\n" << shots;
            statesBefore = clientGame.countLogLines(stateLength);
            ASSERT_TRUE(shoot());
        }
        // A slow client takes a second or two to show the state with the bullet.
        bool seen = false;
        const auto end = std::chrono::steady_clock::now() + 3s;
        while (!seen && std::chrono::steady_clock::now() < end) {
            seen = showsBoltAt(clientWindow->capture(), target.x, target.y);
        }
        const bool flying = waitUntil(
            [&] {
                const std::vector<double> lengths = numbersAfter(clientGame.logLines(), stateLength);
                return std::find(lengths.begin() +
                                     static_cast<std::ptrdiff_t>(std::min(statesBefore, lengths.size())),
                                 lengths.end(), stateWithOneBullet) != lengths.end();
            },
            3s);
        shots += "shot " + std::to_string(shot) + " at (" + std::to_string(target.x) + ", " +
                 std::to_string(target.y) + "): bullet in the states " + (flying ? "yes" : "no") +
                 ", bolt drawn " + (seen ? "yes" : "no") + "\n";
        shown = flying && seen;
    }
    EXPECT_TRUE(shown) << shots;
    endBoth();
}

TEST_F(NetworkedGame, KeysInTheClientMoveTheServersShipWhichTheClientThenSeesFrom) {
    // Three taps of Z (forward), each a press and a release, far enough apart for the
    // server's state to come back in between.
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(clientWindow->pressKey("z", 1s));
        std::this_thread::sleep_for(1s);
    }
    // Every key event sends the client's camera; the server takes each into its ship.
    EXPECT_EQ(serverGame.logLinesStartingWith(managerRequest),
              std::vector<std::string>(6, "Manager request - Buffer size: 8082Buffer length: 66"))
        << serverGame.describe();

    // The client sees from the server's ship: before the first key it looked from where the
    // ship starts, (15, 10, -20), so its view holds the opposite translation. Each key event
    // steps the view forward from the ship's place in the server's latest state: the steps add
    // up only because the server moved its ship to every camera the client sent (otherwise
    // each state would put the view back at the start).
    const std::vector<Position> positions = keyPositions(clientGame.logLines());
    ASSERT_EQ(positions.size(), 6u) << clientGame.describe();
    double previousZ = 20.0;
    for (const Position& position : positions) {
        EXPECT_NEAR(position.x, -15.0, 1e-3);
        EXPECT_NEAR(position.y, -10.0, 1e-3);
        const double step = position.z - previousZ;
        // The camera step of one key event adapts to the key rate: 0.2, 1 or 5.
        EXPECT_TRUE(std::abs(step - 0.2) < 1e-3 || std::abs(step - 1.0) < 1e-3 || std::abs(step - 5.0) < 1e-3)
            << "step " << step << " to z " << position.z;
        previousZ = position.z;
    }
    endBoth();
}

TEST_F(NetworkedGame, KillingTheClientLeavesTheServerRunning) {
    client->kill(SIGKILL);
    EXPECT_EQ(client->wait(10s), -1);
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(server->isRunning()) << serverGame.describe();
    // The server goes on simulating and drawing its world.
    const Picture before = serverWindow->capture();
    std::this_thread::sleep_for(1s);
    const Picture after = serverWindow->capture();
    ASSERT_EQ(before.rgb.size(), after.rgb.size());
    EXPECT_NE(before.rgb, after.rgb) << "the server's world stands still";

    ASSERT_TRUE(serverWindow->pressKey("Escape"));
    EXPECT_EQ(server->wait(30s), 0) << serverGame.describe();
    expectTeardownAtTheEnd(serverGame);
}

TEST(GameClientAlone, WithoutItsServerTheClientShowsAStillWorldAndEndsCleanly) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    GameInstallation game("lonely_client");
    game.configure(clientConfiguration(freeUdpPort()));
    const auto process = game.start(display);
    ASSERT_TRUE(game.waitForLogLine("[Success] world initialized")) << game.describe();
    // Every step of the client finds no state from the server.
    ASSERT_TRUE(game.waitForLogLine(noUpdate, 30s, 25)) << game.describe();
    EXPECT_EQ(game.countLogLines(serverMessageId), 0u);
    EXPECT_TRUE(process->isRunning());

    // Nothing moves: the client simulates nothing itself.
    const std::optional<GameWindow> window = GameWindow::find(display, process->pid());
    ASSERT_TRUE(window.has_value());
    const Picture before = window->capture();
    std::this_thread::sleep_for(1s);
    const Picture after = window->capture();
    ASSERT_FALSE(before.rgb.empty());
    EXPECT_EQ(before.rgb, after.rgb);
    ASSERT_TRUE(window->pressKey("Escape"));
    EXPECT_EQ(process->wait(30s), 0) << game.describe();
    expectLinesMatch(lifecycleLines(game.logLines()),
                     concatenated(concatenated(startUpLines,
                                               {
                                                   "[Success] client is now reading in pool the messages !",
                                                   "[Information] Joystick information: 0",
                                                   "[Success] world initialized",
                                               }),
                                  teardownLines));
}

// The client's status line, in the band of rows where it stands (its top margin and height):
// how many pixels are lit there and how far to the right they reach.
struct StatusBand {
    int lit = 0;
    int rightmost = -1;
};

StatusBand statusBand(const Picture& picture) {
    constexpr int top = 10;
    constexpr int height = 20;
    StatusBand band;
    for (int y = top; y < std::min(picture.height, top + height); ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* rgb = picture.at(x, y);
            if (rgb[0] + rgb[1] + rgb[2] > 3 * 128) {
                ++band.lit;
                band.rightmost = std::max(band.rightmost, x);
            }
        }
    }
    return band;
}

// A client without its server says it waits for it; once states come the line goes; when
// they stop, the line says the server is lost. The long line reaches far to the right, the
// short one does not; asteroids farther than 20 units are not drawn, so the band shows text
// only. The server is a plain one, which sends states exactly when the test asks.
TEST(GameClientStatus, WaitingForTheServerThenNothingWhileStatesComeThenServerLost) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    peers::PlainServer server;
    server.start();
    GameInstallation clientGame("status_client");
    clientGame.configure(clientConfiguration(server.port(), 20));
    const auto client = clientGame.start(display);
    ASSERT_TRUE(clientGame.waitForLogLine("[Success] world initialized")) << clientGame.describe();
    const std::optional<GameWindow> window = GameWindow::find(display, client->pid());
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(window->moveTo(0, 0));

    // "Waiting for server 127.0.0.1:PORT": some thirty characters.
    StatusBand band;
    EXPECT_TRUE(waitUntil([&] { return (band = statusBand(window->capture())).rightmost > 250; }, 10s))
        << "lit " << band.lit << ", rightmost " << band.rightmost;
    ASSERT_TRUE(server.hasClient());

    server.setSending(true);
    ASSERT_TRUE(clientGame.waitForLogLine(serverMessageId, 30s, 10)) << clientGame.describe();
    EXPECT_TRUE(waitUntil([&] { return (band = statusBand(window->capture())).lit == 0; }, 10s))
        << "lit " << band.lit << ", rightmost " << band.rightmost;

    // "Server lost": eleven characters, about two seconds after the last state.
    server.setSending(false);
    const auto stopped = std::chrono::steady_clock::now();
    // Not at once: a picture taken well within the two seconds shows no line yet.
    const StatusBand justAfter = statusBand(window->capture());
    if (std::chrono::steady_clock::now() - stopped < 1500ms) {
        EXPECT_EQ(justAfter.lit, 0) << "the line came before two seconds without a state";
    }
    EXPECT_TRUE(waitUntil(
        [&] {
            band = statusBand(window->capture());
            return band.lit > 50 && band.rightmost < 200;
        },
        10s))
        << "lit " << band.lit << ", rightmost " << band.rightmost;
    std::cout << "[ measured ] \"Server lost\" seen "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                       stopped)
                     .count()
              << " ms after the last state" << std::endl;

    // States again: the line goes again.
    server.setSending(true);
    EXPECT_TRUE(waitUntil([&] { return (band = statusBand(window->capture())).lit == 0; }, 10s))
        << "lit " << band.lit << ", rightmost " << band.rightmost;

    ASSERT_TRUE(window->pressKey("Escape"));
    EXPECT_EQ(client->wait(30s), 0) << clientGame.describe();
    expectTeardownAtTheEnd(clientGame);
}

} // namespace
} // namespace endtoend
