// Two game instances in one process, a server and its client, over real sockets on the
// loopback.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "game/ApplicationVortall.h"
#include "network/Buffer.h"
#include "network/Client.h"
#include "network/Server.h"
#include "tests/game/GameInstance.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UdpRelay.h"

#include <atomic>
#include <memory>

namespace korvum {
namespace {

using gametest::stepTime;
using gametest::waitFor;

bool nearMatrix(const Matrix4D& a, const Matrix4D& b, float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        if (std::abs(a.m[i] - b.m[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

class Multiplayer : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        const int port = gametest::freeUdpPort();
        ASSERT_TRUE(gametest::startGame(server, gametest::serverConfiguration(port)));
        ASSERT_TRUE(server.isServer && server.isConnected);
        ASSERT_TRUE(gametest::startGame(client, gametest::clientConfiguration(port)));
        ASSERT_TRUE(client.isClient && client.isConnected);
        ASSERT_TRUE(waitFor([&] { return server.server->getClient(0).isActive.load(); }))
            << "the connection message registers the client";
        // The server's first state message carries number 0, which no client accepts.
        server.updateWorld(stepTime);
    }

    // Steps the server once and waits until the client has shown the state it sent.
    bool serverStepShown() {
        server.updateWorld(stepTime);
        return clientShowsLatest();
    }

    // Waits until the client's step has shown the newest state message of the server.
    bool clientShowsLatest() {
        const std::string shown =
            "[Information] Server message Id: " + std::to_string(server.server->messageId - 1) + "\n";
        return waitFor([&] { return log.count(shown) > 0; }, [&] { client.updateWorld(stepTime); });
    }

    LogCapture log;
    ApplicationVortall server;
    ApplicationVortall client;
};

TEST_F(Multiplayer, TheConnectionMessageRegistersTheClientsAddress) {
    const ClientStub& registered = server.server->getClient(0);
    EXPECT_TRUE(registered.isActive);
    EXPECT_EQ(registered.address.port, client.client->getSocket()->getLocalPort());
    EXPECT_EQ(registered.address.host, INADDR_LOOPBACK);
    // Registered, the client receives every step's state.
    EXPECT_TRUE(serverStepShown());
}

TEST_F(Multiplayer, TheClientShowsTheServersAsteroidsAliveExactlyWhenTheyAre) {
    ASSERT_TRUE(serverStepShown());
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(client.enemies[i].isAlive);
        EXPECT_TRUE(
            nearMatrix(*client.enemies[i].getMatrixObject(), *server.enemies[i].getMatrixObject(), 0.0f));
    }

    for (int i : {3, 17, 42}) {
        server.enemies[i].die();
    }
    server.updateRemote();
    ASSERT_TRUE(clientShowsLatest());
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(client.enemies[i].isAlive, server.enemies[i].isAlive) << i;
        EXPECT_EQ(client.enemies[i].incarnation->visible, server.enemies[i].isAlive) << i;
    }
    EXPECT_FALSE(client.enemies[17].isAlive);

    // Spawned again by the server's next step, shown again on the client.
    ASSERT_TRUE(serverStepShown());
    for (int i : {3, 17, 42}) {
        EXPECT_TRUE(client.enemies[i].isAlive) << i;
        EXPECT_TRUE(
            nearMatrix(*client.enemies[i].getMatrixObject(), *server.enemies[i].getMatrixObject(), 0.0f));
    }
    // The client sees from its ship as the server has it, and shows the server's camera.
    Matrix4D serverCamera;
    ASSERT_TRUE(server.world->getView().invert(serverCamera));
    EXPECT_TRUE(nearMatrix(*client.avatar.getMatrixObject(), serverCamera, 0.0f));
    Matrix4D shipView;
    ASSERT_TRUE(server.avatar.getMatrixObject()->invert(shipView));
    EXPECT_TRUE(nearMatrix(client.world->getView(), shipView, 0.0f));
}

TEST_F(Multiplayer, AClickOnTheClientFiresABulletOnTheServerThatTheClientThenShows) {
    ASSERT_TRUE(serverStepShown());
    client.cursorX = gametest::viewWidth / 2;
    client.cursorY = gametest::viewHeight / 2;
    Vector4D origin;
    Vector4D direction;
    Vector4D up;
    ASSERT_TRUE(
        client.world->computePick(gametest::viewWidth / 2, gametest::viewHeight / 2, origin, direction, up));

    client.manageButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    client.manageButton(nullptr, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    client.manageButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    ASSERT_TRUE(waitFor([&] { return server.bullets[0].isAlive; }, [&] { server.updateWorld(stepTime); }));
    EXPECT_FALSE(server.bullets[1].isAlive) << "one release, one shot";
    EXPECT_FALSE(client.bullets[0].isAlive) << "the client does not fire by itself";
    const Vector4D velocity = direction * 200.0f;
    EXPECT_NEAR(server.bullets[0].speed.x, velocity.x, 1e-3f);
    EXPECT_NEAR(server.bullets[0].speed.y, velocity.y, 1e-3f);
    EXPECT_NEAR(server.bullets[0].speed.z, velocity.z, 1e-3f);
    EXPECT_FLOAT_EQ(server.bullets[0].maxAge, 5.0f);

    // The state of the step that fired it went out before the request was served: the
    // next one carries the bullet.
    ASSERT_TRUE(serverStepShown());
    ASSERT_TRUE(server.bullets[0].isAlive) << "nothing is near enough to be hit in two steps";
    EXPECT_TRUE(client.bullets[0].isAlive);
    EXPECT_TRUE(client.bullets[0].incarnation->visible);
    EXPECT_TRUE(nearMatrix(*client.bullets[0].getMatrixObject(), *server.bullets[0].getMatrixObject(), 0.0f));
}

TEST_F(Multiplayer, AKeyOnTheClientPutsTheServersAvatarAtTheClientsCamera) {
    ASSERT_TRUE(serverStepShown());
    client.manageKey(nullptr, GLFW_KEY_UP, 0, GLFW_PRESS, 0);
    client.manageKey(nullptr, GLFW_KEY_Z, 0, GLFW_REPEAT, 0);
    Matrix4D camera;
    ASSERT_TRUE(client.world->getView().invert(camera));
    EXPECT_FALSE(nearMatrix(*server.avatar.getMatrixObject(), camera));
    // Both requests are applied in order within one step: the second wins.
    ASSERT_TRUE(
        waitFor([&] { return log.count("Manager request - ") >= 2; }, [&] { server.updateWorld(stepTime); }));
    EXPECT_TRUE(nearMatrix(*server.avatar.getMatrixObject(), camera));
}

TEST_F(Multiplayer, ASpawnRequestWhenAllBulletsFlyIsAcknowledgedAndDropped) {
    for (int i = 0; i < 50; ++i) {
        server.spawnBullet(Vector4D(static_cast<float>(i), 600.0f, 0.0f, 1.0f),
                           Vector4D(0.0f, 200.0f, 0.0f, 0.0f), Vector4D(0.0f, 0.0f, 1.0f, 0.0f));
    }
    Matrix4D before[50];
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(server.bullets[i].isAlive);
        before[i] = *server.bullets[i].getMatrixObject();
    }
    const unsigned long long number = client.client->messageId;
    client.requestSpawnBullet(Vector4D(0.0f, 0.0f, -10.0f, 1.0f), Vector4D(0.0f, 0.0f, -200.0f, 0.0f),
                              Vector4D(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(log.waitFor("[Information] client got ACK for: " + std::to_string(number) + "\n"));
    ASSERT_TRUE(
        waitFor([&] { return log.count("Manager request - ") == 1; }, [&] { server.serveRemoteRequests(); }));
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(server.bullets[i].isAlive);
        EXPECT_TRUE(nearMatrix(*server.bullets[i].getMatrixObject(), before[i], 0.0f)) << i;
    }
}

TEST_F(Multiplayer, AnUnknownRequestCodeIsOnlyLogged) {
    ASSERT_TRUE(serverStepShown());
    const Matrix4D avatar = *server.avatar.getMatrixObject();
    Buffer request(client.bufferSize);
    request.add(Matrix4D::getI4());
    request.add(static_cast<short>(7));
    client.client->writeServerACK(request);
    ASSERT_TRUE(
        waitFor([&] { return log.count("Manager request - ") == 1; }, [&] { server.serveRemoteRequests(); }));
    EXPECT_EQ(log.count("Manager request - Buffer size: 8082Buffer length: 66\n"), 1u);
    EXPECT_TRUE(nearMatrix(*server.avatar.getMatrixObject(), avatar, 0.0f));
    for (const Bullet& bullet : server.bullets) {
        EXPECT_FALSE(bullet.isAlive);
    }
}

// A server and a client reaching it at another address, or through a relay that loses one
// datagram: the game's own steps keep the client playing and fire each shot once.
struct PathCase {
    const char* name;
    const char* host;
    bool throughRelay;
    UdpRelay::Direction lost;
    short lostKind;
};

class MultiplayerPath : public GlTest, public ::testing::WithParamInterface<PathCase> {
protected:
    void SetUp() override {
        GlTest::SetUp();
        const PathCase path = GetParam();
        const int port = gametest::freeUdpPort();
        ASSERT_TRUE(gametest::startGame(server, gametest::serverConfiguration(port)));
        int clientPort = port;
        if (path.throughRelay) {
            relay = std::make_unique<UdpRelay>(
                port, [this, path](UdpRelay::Direction d, const std::vector<std::uint8_t>& bytes) {
                    const bool drop =
                        clicked && !dropped && d == path.lost && UdpRelay::kindOf(bytes) == path.lostKind;
                    dropped = dropped || drop;
                    return drop;
                });
            ASSERT_TRUE(relay->isRunning());
            clientPort = relay->port();
        }
        ASSERT_TRUE(gametest::startGame(client, gametest::clientConfiguration(clientPort, path.host)));
        ASSERT_TRUE(client.isClient && client.isConnected);
    }

    void stepBoth() {
        server.updateWorld(stepTime);
        client.updateWorld(stepTime);
    }

    LogCapture log;
    std::atomic<bool> clicked{false};
    std::atomic<bool> dropped{false};
    std::unique_ptr<UdpRelay> relay;
    ApplicationVortall server;
    ApplicationVortall client;
};

TEST_P(MultiplayerPath, TheClientPlaysAndEachClickFiresOneBullet) {
    ASSERT_TRUE(waitFor([&] { return client.client->hasServerState(); }, [&] { stepBoth(); }))
        << "the client shows the server's states";
    EXPECT_EQ(log.count("which is not its server"), 0u);
    client.cursorX = gametest::viewWidth / 2;
    client.cursorY = gametest::viewHeight / 2;
    clicked = true;
    client.manageButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    // The bullet may hit something and die while the client waits for the acknowledgement: what
    // counts is that it flew, and that the server handled one request.
    bool fired = false;
    bool shown = false;
    const auto flying = [&] {
        stepBoth();
        fired = fired || server.bullets[0].isAlive;
        shown = shown || client.bullets[0].isAlive;
    };
    ASSERT_TRUE(waitFor([&] { return fired && shown && client.client->pendingRequests() == 0; }, flying));
    // Long enough for any further sending to arrive and be handled.
    for (int step = 0; step < 25; ++step) {
        flying();
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    EXPECT_EQ(log.count("Manager request - "), 1u) << "one click, one request handled";
    EXPECT_FALSE(server.bullets[1].isAlive) << "one click, one bullet";
    EXPECT_EQ(dropped.load(), GetParam().throughRelay);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MultiplayerPath,
    ::testing::Values(PathCase{"AnotherLoopbackAddress", "127.0.0.2", false, UdpRelay::Direction::ToServer,
                               0},
                      PathCase{"RequestLost", "127.0.0.1", true, UdpRelay::Direction::ToServer, 0},
                      PathCase{"AcknowledgementLost", "127.0.0.1", true, UdpRelay::Direction::ToClient, 2}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvum
