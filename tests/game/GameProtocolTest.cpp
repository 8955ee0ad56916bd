// The game's messages on the wire, byte by byte, seen by a bare UDP socket on the other
// side; and what the game's readers make of short or damaged messages.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "game/ApplicationVortall.h"
#include "network/Buffer.h"
#include "network/Server.h"
#include "tests/game/GameInstance.h"
#include "tests/game/UdpPeer.h"
#include "tests/support/LogCapture.h"

namespace korvum {
namespace {

using gametest::floatAt;
using gametest::numberAt;
using gametest::shortAt;
using gametest::stepTime;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t matrixBytes = 64;
constexpr std::size_t headerBytes = 10;

Buffer bufferOf(const Bytes& bytes, std::size_t from, std::size_t to) {
    Buffer b(8082);
    std::memcpy(b.getData(), bytes.data() + from, to - from);
    b.setLength(to - from);
    return b;
}

Bytes bytesOf(const Buffer& b) {
    return Bytes(b.getData(), b.getData() + b.getLength());
}

void expectMatrixAt(const Bytes& bytes, std::size_t at, const Matrix4D& m) {
    for (int i = 0; i < 16; ++i) {
        ASSERT_EQ(floatAt(bytes, at + 4 * static_cast<std::size_t>(i)), m.m[i])
            << "float " << i << " at " << at;
    }
}

void expectVectorAt(const Bytes& bytes, std::size_t at, const Vector4D& v) {
    EXPECT_EQ(floatAt(bytes, at), v.x);
    EXPECT_EQ(floatAt(bytes, at + 4), v.y);
    EXPECT_EQ(floatAt(bytes, at + 8), v.z);
    EXPECT_EQ(floatAt(bytes, at + 12), v.w);
}

bool sameMatrix(const Matrix4D& a, const Matrix4D& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

Matrix4D inverseOf(const Matrix4D& m) {
    Matrix4D inverse;
    EXPECT_TRUE(m.invert(inverse));
    return inverse;
}

// Reads a state message without its header as a client's step does, stopping at the first
// segment that fails.
bool showState(ApplicationVortall& reader, Buffer& b) {
    return reader.showRemoteImpacts(b) && reader.showRemoteServer(b) && reader.showRemoteBullets(b) &&
           reader.showRemoteExplosions(b) && reader.showRemoteSpheres(b);
}

// Everything alive: the asteroids of a first step, fifty bullets flying away from them and
// twenty explosions.
void bringEverythingToLife(ApplicationVortall& game) {
    game.updateWorld(stepTime);
    for (int i = 0; i < 50; ++i) {
        game.spawnBullet(Vector4D(static_cast<float>(i), 600.0f, 0.0f, 1.0f),
                         Vector4D(0.0f, 200.0f, 0.0f, 0.0f), Vector4D(0.0f, 0.0f, 1.0f, 0.0f));
    }
    for (int i = 0; i < 20; ++i) {
        game.addExplosion(Vector4D(static_cast<float>(i), -600.0f, 3.0f, 1.0f));
        game.explosions[static_cast<std::size_t>(i)].setAge(0.05f * static_cast<float>(i));
    }
}

// A game whose server is a bare socket.
class ClientWire : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(gametest::startGame(client, gametest::clientConfiguration(server.port())));
        ASSERT_TRUE(client.isConnected);
        Bytes connection;
        ASSERT_TRUE(server.receive(connection));
        ASSERT_GE(connection.size(), headerBytes);
        EXPECT_EQ(numberAt(connection, connection.size() - 10), 0u);
        EXPECT_EQ(shortAt(connection, connection.size() - 2), 1);
        ASSERT_TRUE(gametest::startGame(reader, ""));
    }

    LogCapture log;
    gametest::UdpPeer server;
    ApplicationVortall client;
    ApplicationVortall reader;
};

TEST_F(ClientWire, ASpawnRequestIs60BytesOfUpVelocityOriginCodeAndHeader) {
    const Vector4D origin(1.5f, -2.25f, 3.0f, 1.0f);
    const Vector4D velocity(0.125f, 0.0f, -200.0f, 0.0f);
    const Vector4D up(0.0f, 0.6f, 0.8f, 0.0f);
    client.requestSpawnBullet(origin, velocity, up);
    Bytes request;
    ASSERT_TRUE(server.receive(request));
    ASSERT_EQ(request.size(), 60u);
    expectVectorAt(request, 0, up);
    expectVectorAt(request, 16, velocity);
    expectVectorAt(request, 32, origin);
    EXPECT_EQ(shortAt(request, 48), 0);
    EXPECT_EQ(numberAt(request, 50), 1u);
    EXPECT_EQ(shortAt(request, 58), 0) << "asks for an acknowledgement";

    Buffer payload = bufferOf(request, 0, request.size() - headerBytes);
    reader.manageRequest(&payload);
    const Bullet& fired = reader.bullets[0];
    ASSERT_TRUE(fired.isAlive);
    EXPECT_EQ(fired.getPosition(), origin);
    EXPECT_EQ(fired.speed, velocity);
    EXPECT_FLOAT_EQ(fired.maxAge, 5.0f);
}

TEST_F(ClientWire, AMoveRequestIs76BytesOfCameraCodeAndHeader) {
    Matrix4D view = Matrix4D::getI4();
    view.rotX(0.3f);
    view.rotY(-0.7f);
    view.setPosition(4.0f, 5.0f, -6.0f);
    client.world->setView(view);
    const Matrix4D camera = inverseOf(view);
    client.requestMoveClient();
    Bytes request;
    ASSERT_TRUE(server.receive(request));
    ASSERT_EQ(request.size(), 76u);
    expectMatrixAt(request, 0, camera);
    EXPECT_EQ(shortAt(request, 64), 1);
    EXPECT_EQ(numberAt(request, 66), 1u);
    EXPECT_EQ(shortAt(request, 74), 0);

    Buffer payload = bufferOf(request, 0, request.size() - headerBytes);
    reader.manageRequest(&payload);
    EXPECT_TRUE(sameMatrix(*reader.avatar.getMatrixObject(), camera));
}

// The state's view of the client's ship: one that only echoes where the client just was, or the
// camera it just sent, leaves the client where it flew; one the server moved (a blow) is taken.
TEST_F(ClientWire, AStateEchoingARecentViewIsNotTakenBackAndAPushedViewIs) {
    Matrix4D start = Matrix4D::getI4();
    start.setPosition(-15.0f, -10.0f, 20.0f);
    client.world->setView(start);
    client.manageKey(nullptr, GLFW_KEY_Z, 0, GLFW_PRESS, 0);
    const Matrix4D flown = client.world->getView();
    ASSERT_FALSE(sameMatrix(flown, start));
    Bytes move;
    ASSERT_TRUE(server.receive(move));

    Matrix4D pushed = start;
    pushed.setPosition(-15.0f, -9.0f, 20.5f);
    Matrix4D turned = pushed;
    turned.rotY(0.4f);
    struct Case {
        const char* what;
        Matrix4D serverView;
        Matrix4D shown;
    };
    const Case cases[] = {
        {"the view before the key", start, flown},
        {"the camera just sent", flown, flown},
        {"pushed by a blow", pushed, pushed},
        {"turned by a blow", turned, turned},
    };
    unsigned long long number = 0;
    for (const Case& c : cases) {
        // The server writes the inverse of its copy of the client's camera.
        *reader.avatar.getMatrixObjectChange() = inverseOf(c.serverView);
        Buffer state(8082);
        reader.updateRemoteSpheres(state);
        reader.updateRemoteExplosions(state);
        reader.updateRemoteBullets(state);
        reader.updateRemotePosition(state);
        reader.updateRemoteViewer(state);
        Bytes message = bytesOf(state);
        gametest::appendHeader(message, ++number, 1);
        server.reply(message);
        const std::string shown = "[Information] Server message Id: " + std::to_string(number) + "\n";
        ASSERT_TRUE(
            gametest::waitFor([&] { return log.count(shown) == 1; }, [&] { client.updateWorld(stepTime); }));
        const Matrix4D view = client.world->getView();
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(view.m[i], c.shown.m[i], 1e-3) << c.what << ", element " << i;
        }
        // The eye that lighting and fog are worked out from is that of the view shown, and so
        // is the direction that culling reads.
        const Vector4D eye = inverseOf(c.shown).getPosition();
        const Vector4D camera = client.world->camera;
        EXPECT_NEAR(camera.x, eye.x, 1e-3) << c.what;
        EXPECT_NEAR(camera.y, eye.y, 1e-3) << c.what;
        EXPECT_NEAR(camera.z, eye.z, 1e-3) << c.what;
        const Vector4D ahead = inverseOf(c.shown) * Vector4D(0, 0, -1, 0);
        const Vector4D direction = client.world->cameraDirection;
        EXPECT_NEAR(direction.x, ahead.x, 1e-3) << c.what;
        EXPECT_NEAR(direction.y, ahead.y, 1e-3) << c.what;
        EXPECT_NEAR(direction.z, ahead.z, 1e-3) << c.what;
    }
}

// Requests cut short by any number of bytes fire nothing and move nothing.
TEST_F(ClientWire, ARequestCutShortChangesNothing) {
    client.requestSpawnBullet(Vector4D(1.0f, 2.0f, 3.0f, 1.0f), Vector4D(0.0f, 0.0f, -200.0f, 0.0f),
                              Vector4D(0.0f, 1.0f, 0.0f, 0.0f));
    client.requestMoveClient();
    Bytes spawn;
    Bytes move;
    ASSERT_TRUE(server.receive(spawn));
    ASSERT_TRUE(server.receive(move));
    const Matrix4D avatarBefore = *reader.avatar.getMatrixObject();
    for (std::size_t kept = 0; kept < 50; ++kept) {
        Buffer payload = bufferOf(spawn, 50 - kept, 50);
        reader.manageRequest(&payload);
        ASSERT_FALSE(reader.bullets[0].isAlive) << kept << " bytes kept";
    }
    for (std::size_t kept = 0; kept < 66; ++kept) {
        Buffer payload = bufferOf(move, 66 - kept, 66);
        reader.manageRequest(&payload);
        ASSERT_TRUE(sameMatrix(*reader.avatar.getMatrixObject(), avatarBefore)) << kept << " bytes kept";
    }
}

// A request whose values are not finite, or beyond any place in the game, is dropped.
TEST_F(ClientWire, ARequestWithValuesOutOfRangeIsDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Vector4D origin(0.0f, 0.0f, -10.0f, 1.0f);
    const Vector4D velocity(0.0f, 0.0f, -200.0f, 0.0f);
    const Vector4D up(0.0f, 1.0f, 0.0f, 0.0f);
    struct Spawn {
        Vector4D origin, velocity, up;
    };
    const Spawn spawns[] = {
        {Vector4D(nan, 0.0f, 0.0f, 1.0f), velocity, up},
        {origin, Vector4D(0.0f, inf, 0.0f, 0.0f), up},
        {origin, velocity, Vector4D(0.0f, -inf, 0.0f, 0.0f)},
        {Vector4D(2.0e6f, 0.0f, 0.0f, 1.0f), velocity, up},
        {origin, Vector4D(0.0f, 0.0f, -3.0e38f, 0.0f), up},
    };
    for (const Spawn& spawn : spawns) {
        Buffer request(8082);
        request.add(spawn.up);
        request.add(spawn.velocity);
        request.add(spawn.origin);
        request.add(ApplicationVortall::REQUEST_SpawnBullet);
        reader.manageRequest(&request);
        EXPECT_FALSE(reader.bullets[0].isAlive);
    }
    const Matrix4D avatarBefore = *reader.avatar.getMatrixObject();
    for (int element : {0, 5, 12, 15}) {
        for (float bad : {nan, inf, 5.0e7f}) {
            Matrix4D camera = Matrix4D::getI4();
            camera.m[element] = bad;
            Buffer request(8082);
            request.add(camera);
            request.add(ApplicationVortall::REQUEST_MoveClient);
            reader.manageRequest(&request);
            EXPECT_TRUE(sameMatrix(*reader.avatar.getMatrixObject(), avatarBefore));
        }
    }
    // Seventeen drops within a second: the line is written once, the others are counted.
    EXPECT_EQ(log.count("[Warning] request with values out of range dropped\n"), 1u);
}

// Damaged state messages with a valid header reach the client's step: none of them crashes
// it, and each is read until its first missing value.
TEST_F(ClientWire, DamagedStateMessagesAreReadUntilTheyRunOut) {
    std::mt19937 noise(11);
    std::size_t tooShort = 0;
    for (unsigned long long number = 1; number <= 120; ++number) {
        const std::size_t length = number < 20 ? number : noise() % 8072;
        // Both camera matrices come first: a payload without them is too short.
        tooShort += length < 2 * matrixBytes ? 1 : 0;
        Bytes message(length);
        for (auto& byte : message) {
            byte = static_cast<std::uint8_t>(noise() % 4 == 0 ? noise() : 0);
        }
        gametest::appendHeader(message, number, 1);
        server.reply(message);
        const std::string shown = "[Information] Server message Id: " + std::to_string(number) + "\n";
        ASSERT_TRUE(
            gametest::waitFor([&] { return log.count(shown) == 1; }, [&] { client.updateWorld(stepTime); }))
            << "message " << number;
    }
    EXPECT_EQ(log.count("[Warning] server message is too short!"), tooShort);
}

// A game serving a bare socket that registered as its client.
class ServerWire : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(gametest::startGame(game, gametest::serverConfiguration(gametest::freeUdpPort())));
        ASSERT_TRUE(game.isServer);
        ASSERT_TRUE(game.isConnected);
        Bytes hello{'h', 'i'};
        gametest::appendHeader(hello, 0, 1);
        ASSERT_TRUE(client.sendTo(game.port, hello));
        ASSERT_TRUE(gametest::waitFor([&] { return game.server->getClient(0).isActive.load(); }));
        ASSERT_TRUE(gametest::startGame(reader, ""));
    }

    Bytes nextState() {
        Bytes state;
        EXPECT_TRUE(client.receive(state));
        return state;
    }

    LogCapture log;
    gametest::UdpPeer client;
    ApplicationVortall game;
    ApplicationVortall reader;
};

TEST_F(ServerWire, WithEverythingDeadTheStateIs258Bytes) {
    Matrix4D view = Matrix4D::getI4();
    view.rotY(0.4f);
    view.setPosition(1.0f, -2.0f, 3.0f);
    game.world->setView(view);
    game.updateRemote();
    const Bytes state = nextState();
    ASSERT_EQ(state.size(), 258u);
    for (std::size_t i = 0; i < 120; ++i) {
        ASSERT_EQ(state[i], 0) << "asteroids, explosions and bullets are all dead: byte " << i;
    }
    expectMatrixAt(state, 120, inverseOf(view));
    expectMatrixAt(state, 184, inverseOf(*game.avatar.getMatrixObject()));
    EXPECT_EQ(numberAt(state, 248), 0u);
    EXPECT_EQ(shortAt(state, 256), 1) << "not acknowledged";

    // A client that showed live entities kills every one of them.
    bringEverythingToLife(reader);
    Buffer payload = bufferOf(state, 0, state.size() - headerBytes);
    EXPECT_TRUE(showState(reader, payload));
    EXPECT_EQ(payload.getLength(), 0u);
    for (const Enemy& e : reader.enemies) {
        EXPECT_FALSE(e.isAlive);
    }
    for (const Bullet& b : reader.bullets) {
        EXPECT_FALSE(b.isAlive);
    }
    for (const Explosion& x : reader.explosions) {
        EXPECT_FALSE(x.isAlive);
    }
    EXPECT_TRUE(sameMatrix(*reader.avatar.getMatrixObject(), inverseOf(view)));
}

TEST_F(ServerWire, WithEverythingAliveTheStateIs8018BytesAndReadsBackWhole) {
    bringEverythingToLife(game);
    client.drain();
    game.updateRemote();
    const Bytes state = nextState();
    ASSERT_EQ(state.size(), 8018u);
    std::size_t at = 0;
    for (const Enemy& e : game.enemies) {
        expectMatrixAt(state, at, *e.getMatrixObject());
        EXPECT_EQ(state[at + matrixBytes], 1);
        at += matrixBytes + 1;
    }
    for (const Explosion& x : game.explosions) {
        expectMatrixAt(state, at, *x.getMatrixObject());
        EXPECT_EQ(floatAt(state, at + matrixBytes), x.age);
        EXPECT_EQ(state[at + matrixBytes + 4], 1);
        at += matrixBytes + 5;
    }
    for (const Bullet& b : game.bullets) {
        expectMatrixAt(state, at, *b.getMatrixObject());
        EXPECT_EQ(state[at + matrixBytes], 1);
        at += matrixBytes + 1;
    }
    expectMatrixAt(state, at, inverseOf(game.world->getView()));
    expectMatrixAt(state, at + matrixBytes, inverseOf(*game.avatar.getMatrixObject()));
    at += 2 * matrixBytes;
    EXPECT_EQ(numberAt(state, at), game.server->messageId - 1);
    EXPECT_EQ(shortAt(state, at + 8), 1);
    EXPECT_EQ(at + headerBytes, state.size());

    Buffer payload = bufferOf(state, 0, state.size() - headerBytes);
    ASSERT_TRUE(showState(reader, payload));
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_TRUE(reader.enemies[i].isAlive);
        EXPECT_TRUE(sameMatrix(*reader.enemies[i].getMatrixObject(), *game.enemies[i].getMatrixObject()));
        EXPECT_TRUE(reader.bullets[i].isAlive);
        EXPECT_TRUE(sameMatrix(*reader.bullets[i].getMatrixObject(), *game.bullets[i].getMatrixObject()));
    }
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_TRUE(reader.explosions[i].isAlive);
        EXPECT_EQ(reader.explosions[i].age, game.explosions[i].age);
        EXPECT_TRUE(
            sameMatrix(*reader.explosions[i].getMatrixObject(), *game.explosions[i].getMatrixObject()));
    }
    EXPECT_TRUE(sameMatrix(*reader.avatar.getMatrixObject(), inverseOf(game.world->getView())));
    EXPECT_TRUE(sameMatrix(reader.world->getView(), inverseOf(*game.avatar.getMatrixObject())));
}

// A state message that lacks its first bytes is read from its end until it runs out: every
// entity either shows the server's values in full or keeps its own.
TEST_F(ServerWire, AStateMessageCutShortNeverHalfUpdatesAnEntity) {
    bringEverythingToLife(game);
    Buffer whole(8082);
    game.updateRemoteSpheres(whole);
    game.updateRemoteExplosions(whole);
    game.updateRemoteBullets(whole);
    game.updateRemotePosition(whole);
    game.updateRemoteViewer(whole);
    const Bytes state = bytesOf(whole);
    ASSERT_EQ(state.size(), 8008u);

    Matrix4D marker = Matrix4D::getI4();
    marker.setPosition(0.0f, -1000.0f, 0.0f);
    auto resetReader = [&] {
        for (Enemy& e : reader.enemies) {
            e.die();
            *e.getMatrixObjectChange() = marker;
        }
        for (Bullet& b : reader.bullets) {
            b.die();
            *b.getMatrixObjectChange() = marker;
        }
        for (Explosion& x : reader.explosions) {
            x.die();
            *x.getMatrixObjectChange() = marker;
            x.setAge(-1.0f);
        }
        *reader.avatar.getMatrixObjectChange() = marker;
        reader.world->setView(marker);
    };
    auto asBefore = [&](const PhysicalObject& o) {
        return !o.isAlive && sameMatrix(*o.getMatrixObject(), marker);
    };
    auto asServer = [](const PhysicalObject& o, const PhysicalObject& truth) {
        return o.isAlive == truth.isAlive && sameMatrix(*o.getMatrixObject(), *truth.getMatrixObject());
    };

    for (std::size_t kept = 0; kept < state.size(); kept += (kept < 300 || kept > 7700) ? 1 : 7) {
        resetReader();
        Buffer payload = bufferOf(state, state.size() - kept, state.size());
        const bool complete = showState(reader, payload);
        ASSERT_EQ(complete, kept == state.size()) << kept;
        for (std::size_t i = 0; i < 50; ++i) {
            ASSERT_TRUE(asBefore(reader.enemies[i]) || asServer(reader.enemies[i], game.enemies[i])) << kept;
            ASSERT_TRUE(asBefore(reader.bullets[i]) || asServer(reader.bullets[i], game.bullets[i])) << kept;
        }
        for (std::size_t i = 0; i < 20; ++i) {
            const Explosion& x = reader.explosions[i];
            ASSERT_TRUE((asBefore(x) && x.age == -1.0f) ||
                        (asServer(x, game.explosions[i]) && x.age == game.explosions[i].age))
                << kept;
        }
        const Matrix4D& avatar = *reader.avatar.getMatrixObject();
        ASSERT_TRUE(sameMatrix(avatar, marker) || sameMatrix(avatar, inverseOf(game.world->getView())))
            << kept;
    }
}

// Requests of any content from a registered client are acknowledged at once and handled by
// the next step without harm.
TEST_F(ServerWire, DamagedRequestsAreAcknowledgedAndHandledWithoutHarm) {
    std::mt19937 noise(5);
    for (unsigned long long number = 1; number <= 60; ++number) {
        Bytes request(noise() % 90);
        for (auto& byte : request) {
            byte = static_cast<std::uint8_t>(noise());
        }
        if (number % 3 == 0 && request.size() >= 2) {
            request[request.size() - 2] = static_cast<std::uint8_t>(number % 2);
            request[request.size() - 1] = 0;
        }
        gametest::appendHeader(request, number, 0);
        ASSERT_TRUE(client.sendTo(game.port, request));
        Bytes answer;
        do {
            ASSERT_TRUE(client.receive(answer)) << "no acknowledgement of " << number;
        } while (answer.size() != headerBytes);
        EXPECT_EQ(numberAt(answer, 0), number);
        EXPECT_EQ(shortAt(answer, 8), 2);
    }
    // The last payload is queued just after its acknowledgement went out.
    ASSERT_TRUE(gametest::waitFor([&] { return log.count("Manager request - Buffer size: ") == 60; },
                                  [&] { game.serveRemoteRequests(); }));
    EXPECT_FALSE(game.server->hasRequest());
}

} // namespace
} // namespace korvum
