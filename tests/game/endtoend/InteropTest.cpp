// The real game against peers written from the protocol as it was first laid down (no
// keep-alive, no resend, no reply-address care): our server serves such a client, and our
// client plays against such a server, both over UDP on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/game/endtoend/GameInstallation.h"
#include "tests/game/endtoend/GameWindow.h"
#include "tests/game/peers/PlainClient.h"
#include "tests/game/peers/PlainServer.h"

namespace endtoend {
namespace {

constexpr const char* spawnHandled = "Manager request - Buffer size: 8082Buffer length: 50";

int freePort() {
    gametest::UdpPeer probe;
    return probe.port();
}

TEST(GameInterop, OurServerServesAPlainClientThatNeverSpeaksAgain) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    const int port = freePort();
    GameInstallation serverGame("interop_server");
    serverGame.configure(smallView(60) + "<isServer>\n  <port>" + std::to_string(port) +
                         "</port>\n</isServer>\n");
    const auto server = serverGame.start(display);
    ASSERT_TRUE(serverGame.waitForLogLine("[Success] world initialized")) << serverGame.describe();

    peers::PlainClient client(port);
    client.connect();
    ASSERT_TRUE(waitUntil([&] { return client.statesTaken() >= 25; }, 20s)) << serverGame.describe();

    // One spawn request, sent once: acknowledged, handled once, and its bullet flies in the
    // states that follow (64 bytes more than before).
    const std::size_t lengthBefore = client.stateLengths().back();
    const unsigned long long number = client.requestSpawn();
    EXPECT_TRUE(waitUntil([&] { return client.isAcknowledged(number); }, 5s));
    EXPECT_TRUE(serverGame.waitForLogLine(spawnHandled, 5s)) << serverGame.describe();
    EXPECT_TRUE(waitUntil(
        [&] {
            const std::vector<std::size_t> lengths = client.stateLengths();
            return std::find(lengths.begin(), lengths.end(), lengthBefore + 64) != lengths.end();
        },
        5s));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(serverGame.countLogLines(spawnHandled), 1u);

    // Silent from now on, it is still served: nobody else asks for its place.
    const std::size_t statesBefore = client.statesTaken();
    std::this_thread::sleep_for(6s);
    EXPECT_GE(client.statesTaken(), statesBefore + 100) << serverGame.describe();
    ASSERT_TRUE(server->isRunning());
}

TEST(GameInterop, OurClientPlaysAgainstAPlainServer) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    peers::PlainServer server;
    server.start();
    server.setSending(true);
    GameInstallation clientGame("interop_client");
    clientGame.configure(smallView() + "<server>\n  <address>127.0.0.1</address>\n  <port>" +
                         std::to_string(server.port()) + "</port>\n</server>\n");
    const auto client = clientGame.start(display);
    ASSERT_TRUE(clientGame.waitForLogLine("[Success] world initialized")) << clientGame.describe();
    ASSERT_TRUE(clientGame.waitForLogLine("[Information] Server message Id: ", 20s, 25))
        << clientGame.describe();
    // The empty world of the plain server: every entity dead, nothing but the two cameras.
    const std::vector<std::string> lengths =
        clientGame.logLinesStartingWith("Length of buffer after receiving: ");
    EXPECT_GE(lengths.size(), 25u);
    for (const std::string& line : lengths) {
        EXPECT_EQ(line, "Length of buffer after receiving: 248");
    }

    const std::optional<GameWindow> window = GameWindow::find(display, client->pid());
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(window->clickAt(200, 100));
    // Exactly one spawn request (50 bytes of payload, code 0 last), acknowledged at once, so
    // never sent again.
    ASSERT_TRUE(waitUntil([&] { return !server.requests().empty(); }, 5s)) << clientGame.describe();
    std::this_thread::sleep_for(2s);
    const std::vector<peers::PlainServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].payload.size(), 50u);
    EXPECT_EQ(gametest::shortAt(requests[0].payload, 48), 0);
    EXPECT_TRUE(clientGame.waitForLogLine(
        "[Information] client got ACK for: " + std::to_string(requests[0].number), 5s))
        << clientGame.describe();

    ASSERT_TRUE(window->pressKey("Escape"));
    EXPECT_EQ(client->wait(30s), 0) << clientGame.describe();
}

} // namespace
} // namespace endtoend
