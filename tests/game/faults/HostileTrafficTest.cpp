// The real game under hostile UDP traffic on 127.0.0.1: a server with its real client, and a
// second server whose only client is the test's own socket. Random, short and over-long
// datagrams, every kind code, state messages from a socket that is not the server, and
// requests carrying not-a-number and huge values; afterwards every process runs, answers a
// well-formed request, the client still shows its real server's world and the second
// server's state holds finite values only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/Matrix4D.h"
#include "foundation/Vector4D.h"
#include "network/Buffer.h"
#include "tests/game/endtoend/GameInstallation.h"
#include "tests/game/endtoend/GameWindow.h"
#include "tests/network/UdpPeer.h"

namespace {

using endtoend::GameInstallation;
using endtoend::GameWindow;
using korvum::Buffer;
using namespace std::chrono_literals;

constexpr short kindAcknowledged = 0;
constexpr short kindUnacknowledged = 1;
constexpr short kindAcknowledgement = 2;
constexpr int enemies = 50;
constexpr int explosions = 20;
constexpr int bullets = 50;

int freeUdpPort() {
    UdpPeer probe;
    return probe.localPort();
}

std::string smallView() {
    return "<View>\n  <Width>320</Width>\n  <Height>200</Height>\n</View>\n";
}

std::vector<std::uint8_t> bytesOf(const Buffer& b) {
    return std::vector<std::uint8_t>(b.getData(), b.getData() + b.getLength());
}

void addHeader(Buffer& b, unsigned long long number, short kind) {
    b.add(number);
    b.add(kind);
}

std::vector<std::uint8_t> spawnRequest(const Vector4D& origin, const Vector4D& velocity, const Vector4D& up,
                                       unsigned long long number) {
    Buffer b(128);
    b.add(up);
    b.add(velocity);
    b.add(origin);
    b.add(short{0});
    addHeader(b, number, kindAcknowledged);
    return bytesOf(b);
}

std::vector<std::uint8_t> moveRequest(const Matrix4D& camera, unsigned long long number) {
    Buffer b(128);
    b.add(camera);
    b.add(short{1});
    addHeader(b, number, kindAcknowledged);
    return bytesOf(b);
}

Matrix4D matrixOf(float value) {
    Matrix4D m;
    for (float& entry : m.m) {
        entry = value;
    }
    return m;
}

// A state message in the game's layout with every entity alive at the given matrix.
std::vector<std::uint8_t> stateMessage(float value, unsigned long long number) {
    Buffer b(8192);
    const Matrix4D m = matrixOf(value);
    for (int i = 0; i < enemies; ++i) {
        b.add(m);
        b.add(true);
    }
    for (int i = 0; i < explosions; ++i) {
        b.add(m);
        b.add(value);
        b.add(true);
    }
    for (int i = 0; i < bullets; ++i) {
        b.add(m);
        b.add(true);
    }
    b.add(m);
    b.add(m);
    addHeader(b, number, kindUnacknowledged);
    return bytesOf(b);
}

bool isFinite(const Matrix4D& m) {
    for (float value : m.m) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

struct StateReading {
    bool isState = false;  // kind 1
    bool complete = false; // every segment read, nothing left over
    bool finite = false;   // every value finite
};

// Reads a server's datagram the way the client does, segment by segment.
StateReading readState(const std::vector<std::uint8_t>& bytes) {
    StateReading reading;
    Buffer b(bytes.size());
    std::copy(bytes.begin(), bytes.end(), b.getData());
    b.setLength(bytes.size());
    short kind = -1;
    unsigned long long number = 0;
    if (!b.get(kind) || !b.get(number) || kind != kindUnacknowledged) {
        return reading;
    }
    reading.isState = true;
    Matrix4D avatarView;
    Matrix4D serverCamera;
    if (!b.get(avatarView) || !b.get(serverCamera)) {
        return reading;
    }
    bool finite = isFinite(avatarView) && isFinite(serverCamera);
    Matrix4D m;
    auto readEntities = [&](int count, bool withAge) {
        for (int i = 0; i < count; ++i) {
            bool alive = false;
            if (!b.get(alive)) {
                return false;
            }
            if (!alive) {
                continue;
            }
            float age = 0.0f;
            if ((withAge && !b.get(age)) || !b.get(m)) {
                return false;
            }
            finite = finite && isFinite(m) && std::isfinite(age);
        }
        return true;
    };
    reading.complete = readEntities(bullets, false) && readEntities(explosions, true) &&
                       readEntities(enemies, false) && b.getLength() == 0;
    reading.finite = finite;
    return reading;
}

// The port of the first client a server's log names ("[Information] client: 127.0.0.1 Port: N").
int firstClientPort(const GameInstallation& server) {
    const std::string prefix = "[Information] client: 127.0.0.1 Port: ";
    for (const std::string& line : server.logLines()) {
        if (endtoend::startsWith(line, prefix)) {
            return std::stoi(line.substr(prefix.size()));
        }
    }
    return 0;
}

unsigned long long lastShownMessageNumber(const GameInstallation& client) {
    const std::vector<std::string> lines = client.logLinesStartingWith("[Information] Server message Id: ");
    return lines.empty()
               ? 0
               : std::stoull(lines.back().substr(std::string("[Information] Server message Id: ").size()));
}

class Attack {
public:
    explicit Attack(const UdpPeer& from) : peer(from) {}

    void send(int port, const std::vector<std::uint8_t>& bytes) {
        sent += peer.sendTo(port, bytes) ? 1 : 0;
        // A short pause now and then, so that the games' sockets see a stream and not one burst.
        if (++attempts % 256 == 0) {
            std::this_thread::sleep_for(1ms);
        }
    }

    // Random bytes: mostly small, some shorter than a header, some longer than any buffer.
    void randomDatagrams(int port, int count) {
        std::uniform_int_distribution<int> byte(0, 255);
        std::uniform_int_distribution<int> shape(0, 19);
        for (int i = 0; i < count; ++i) {
            const int kind = shape(random);
            const std::size_t length = kind == 0 ? std::uniform_int_distribution<std::size_t>(0, 9)(random)
                                       : kind == 1
                                           ? std::uniform_int_distribution<std::size_t>(8083, 65507)(random)
                                           : std::uniform_int_distribution<std::size_t>(10, 400)(random);
            std::vector<std::uint8_t> bytes(length);
            for (std::uint8_t& value : bytes) {
                value = static_cast<std::uint8_t>(byte(random));
            }
            send(port, bytes);
        }
    }

    // A header alone with each of the 65536 kind codes.
    void everyKind(int port) {
        for (int kind = -32768; kind <= 32767; ++kind) {
            Buffer b(10);
            addHeader(b, static_cast<unsigned long long>(kind + 40000), static_cast<short>(kind));
            send(port, bytesOf(b));
        }
    }

    int sentCount() const { return sent; }

private:
    const UdpPeer& peer;
    std::mt19937 random{20261218};
    int sent = 0;
    int attempts = 0;
};

TEST(HostileTraffic, ServerAndClientSurviveAndKeepTheirWorld) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    const int pairPort = freeUdpPort();
    const int lonePort = freeUdpPort();
    GameInstallation server("hostile_server");
    GameInstallation client("hostile_client");
    GameInstallation lone("hostile_lone_server");
    server.configure(smallView() + "<isServer><port>" + std::to_string(pairPort) + "</port></isServer>\n");
    client.configure(smallView() + "<server><address>127.0.0.1</address><port>" + std::to_string(pairPort) +
                     "</port></server>\n");
    lone.configure(smallView() + "<isServer><port>" + std::to_string(lonePort) + "</port></isServer>\n");
    const auto serverProcess = server.start(display);
    ASSERT_TRUE(server.waitForLogLine("[Success] world initialized")) << server.describe();
    const auto loneProcess = lone.start(display);
    const auto clientProcess = client.start(display);
    ASSERT_TRUE(client.waitForLogLine("[Information] Server message Id: ", 90s)) << client.describe();
    ASSERT_TRUE(lone.waitForLogLine("[Success] world initialized")) << lone.describe();
    const int clientPort = firstClientPort(server);
    ASSERT_GT(clientPort, 0) << server.describe();

    // The test's socket becomes the lone server's client with a connection message.
    UdpPeer peer;
    ASSERT_TRUE(peer.isOpen());
    {
        Buffer hello(64);
        hello.add(std::string("hello"));
        addHeader(hello, 0, kindUnacknowledged);
        ASSERT_TRUE(peer.sendTo(lonePort, bytesOf(hello)));
    }
    ASSERT_TRUE(endtoend::waitUntil([&] { return peer.receive(100ms).has_value(); }, 20s)) << lone.describe();

    const unsigned long long shownBefore = lastShownMessageNumber(client);
    Attack attack(peer);
    attack.randomDatagrams(pairPort, 10000);
    attack.randomDatagrams(clientPort, 10000);
    attack.randomDatagrams(lonePort, 10000);
    attack.everyKind(clientPort);
    attack.everyKind(lonePort);
    // State messages from a socket that is not the server, numbered beyond anything it sends.
    for (int i = 0; i < 200; ++i) {
        const float value = i % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : 1e30f;
        attack.send(clientPort, stateMessage(value, std::numeric_limits<unsigned long long>::max() - i));
    }
    // Requests with values no client computes.
    const float hostile[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 3.0e38f, -1.0e30f};
    unsigned long long number = 100000;
    for (int round = 0; round < 40; ++round) {
        for (float value : hostile) {
            const Vector4D bad(value, value, value, 1.0f);
            const Vector4D fine(0.0f, 0.0f, -10.0f, 1.0f);
            attack.send(lonePort, spawnRequest(bad, fine, fine, number++));
            attack.send(lonePort, spawnRequest(fine, bad, fine, number++));
            attack.send(lonePort, spawnRequest(fine, fine, bad, number++));
            attack.send(lonePort, moveRequest(matrixOf(value), number++));
        }
        std::this_thread::sleep_for(20ms);
    }
    std::cout << "hostile traffic: " << attack.sentCount() << " datagrams sent" << std::endl;
    RecordProperty("datagrams_sent", attack.sentCount());
    std::this_thread::sleep_for(2s);

    EXPECT_TRUE(serverProcess->isRunning()) << server.describe();
    EXPECT_TRUE(clientProcess->isRunning()) << client.describe();
    EXPECT_TRUE(loneProcess->isRunning()) << lone.describe();

    // The client dropped what did not come from its server and goes on showing the server's states.
    EXPECT_GT(client.countLogLines("[Warning] client dropped a datagram from"), 0u) << client.describe();
    EXPECT_TRUE(endtoend::waitUntil([&] { return lastShownMessageNumber(client) > shownBefore + 10; }, 20s))
        << client.describe();
    EXPECT_LT(lastShownMessageNumber(client), 1ull << 40);

    // The real server answers its client's request: a key press sends a move request.
    const std::optional<GameWindow> window = GameWindow::find(display, clientProcess->pid());
    ASSERT_TRUE(window.has_value()) << client.describe();
    const std::size_t acknowledged = client.countLogLines("[Information] client got ACK for: ");
    ASSERT_TRUE(window->pressKey("Up"));
    EXPECT_TRUE(client.waitForLogLine("[Information] client got ACK for: ", 20s, acknowledged + 1))
        << client.describe();

    // The lone server answers a well-formed request with its acknowledgement.
    const unsigned long long probe = 999999;
    Matrix4D camera;
    camera.m[12] = 2.0f;
    ASSERT_TRUE(peer.sendTo(lonePort, moveRequest(camera, probe)));
    bool answered = false;
    std::size_t states = 0;
    std::size_t completeStates = 0;
    std::size_t finiteStates = 0;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline && !(answered && states >= 50)) {
        const std::optional<UdpPeer::Datagram> datagram = peer.receive(200ms);
        if (!datagram) {
            continue;
        }
        if (datagram->bytes.size() == 10) {
            Buffer b(10);
            std::copy(datagram->bytes.begin(), datagram->bytes.end(), b.getData());
            b.setLength(10);
            short kind = -1;
            unsigned long long acknowledgedNumber = 0;
            answered = answered || (b.get(kind) && b.get(acknowledgedNumber) && kind == kindAcknowledgement &&
                                    acknowledgedNumber == probe);
            continue;
        }
        const StateReading reading = readState(datagram->bytes);
        if (reading.isState && answered) {
            // Only the states sent after every hostile request was served.
            ++states;
            completeStates += reading.complete ? 1 : 0;
            finiteStates += reading.finite ? 1 : 0;
        }
    }
    EXPECT_TRUE(answered) << lone.describe();
    EXPECT_GT(states, 0u);
    EXPECT_EQ(completeStates, states);
    EXPECT_EQ(finiteStates, states) << "a hostile request left a non-finite value in the server's world";
    std::cout << "hostile traffic: lone server states read " << states << ", complete " << completeStates
              << ", finite " << finiteStates << std::endl;
}

} // namespace
