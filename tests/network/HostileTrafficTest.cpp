// The agents under hostile datagrams on the loopback: random bytes, datagrams shorter than a
// header or longer than the buffer, every kind code, and state messages from a socket that
// is not the server. Afterwards both agents still read, answer and deliver well-formed
// messages, and nothing of the hostile traffic reached the main thread.
#include "network/Buffer.h"
#include "network/Client.h"
#include "network/Server.h"
#include "network/Socket.h"
#include "tests/network/Messages.h"
#include "tests/network/UdpPeer.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

using korvum::Buffer;
using korvum::Client;
using korvum::Server;

namespace {

using namespace std::chrono_literals;

constexpr unsigned long long agentBufferSize = 8082;

template <typename Check> bool eventually(Check check, std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!check()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Sends the hostile datagrams to one port and counts those the system took.
class Flood {
public:
    explicit Flood(const UdpPeer& from) : peer(from) {}

    // Mostly small datagrams of random bytes, one in twenty shorter than a header and one in
    // twenty longer than the agents' buffer.
    void randomDatagrams(int port, int count) {
        std::uniform_int_distribution<int> byte(0, 255);
        std::uniform_int_distribution<int> shape(0, 19);
        for (int i = 0; i < count; ++i) {
            const int kind = shape(random);
            const std::size_t length =
                kind == 0   ? std::uniform_int_distribution<std::size_t>(0, 9)(random)
                : kind == 1 ? std::uniform_int_distribution<std::size_t>(agentBufferSize + 1, 65507)(random)
                            : std::uniform_int_distribution<std::size_t>(10, 300)(random);
            std::vector<std::uint8_t> bytes(length);
            for (std::uint8_t& value : bytes) {
                value = static_cast<std::uint8_t>(byte(random));
            }
            send(port, bytes);
        }
    }

    // A small payload under a header with each of the 65536 kind codes but the acknowledged one.
    void everyKindButAcknowledged(int port) {
        for (int kind = -32768; kind <= 32767; ++kind) {
            if (kind != 0) {
                send(port,
                     message(kind, static_cast<unsigned long long>(kind + 32768), static_cast<short>(kind)));
            }
        }
    }

    void send(int port, const std::vector<std::uint8_t>& bytes) {
        sent += peer.sendTo(port, bytes) ? 1 : 0;
        if (++attempts % 256 == 0) {
            std::this_thread::sleep_for(1ms); // a stream rather than one burst
        }
    }

    int sent = 0;

private:
    const UdpPeer& peer;
    std::mt19937 random{7031};
    int attempts = 0;
};

class HostileTraffic : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<Server>(1);
        server->setBufferSize(agentBufferSize);
        server->setPort(0);
        ASSERT_TRUE(server->initConnection());
        serverPort = server->getSocket()->getLocalPort();
        ASSERT_TRUE(server->initReadPoolClients());
    }

    void TearDown() override {
        client.reset();
        server.reset();
    }

    void connectClient() {
        client = std::make_unique<Client>();
        client->setBufferSize(agentBufferSize);
        client->setServerAddress("127.0.0.1");
        client->setPort(serverPort);
        ASSERT_TRUE(client->initConnection());
        ASSERT_TRUE(client->initReadPoolLastServer());
        ASSERT_TRUE(eventually([&] { return server->getClient(0).isActive.load(); }));
    }

    // Requests the main thread can take now, with their payloads.
    std::vector<int> takeRequests() {
        std::vector<int> payloads;
        while (server->hasRequest()) {
            std::unique_ptr<Buffer> request(server->feedRequest());
            int value = 0;
            if (request && request->get(value)) {
                payloads.push_back(value);
            }
        }
        return payloads;
    }

    LogCapture log; // outlives the agents
    std::unique_ptr<Server> server;
    std::unique_ptr<Client> client;
    int serverPort = 0;
};

TEST_F(HostileTraffic, AServerWithItsClientIgnoresAStrangersFloodAndServesTheClient) {
    connectClient();
    UdpPeer stranger;
    Flood flood(stranger);
    const std::size_t logBefore = log.text().size();
    {
        // The client keeps its registration alive meanwhile, as a playing client does.
        std::atomic<bool> flooding{true};
        std::thread keepAlive([&] {
            while (flooding) {
                client->maintainConnection();
                std::this_thread::sleep_for(20ms);
            }
        });
        flood.randomDatagrams(serverPort, 20000);
        flood.everyKindButAcknowledged(serverPort);
        for (int i = 0; i < 2000; ++i) {
            flood.send(serverPort, message(-1, 5000 + i, 0)); // well-formed requests from a stranger
        }
        flooding = false;
        keepAlive.join();
    }
    EXPECT_GT(flood.sent, 80000);

    // UDP may drop the request while the server's socket is still full of the flood: like a
    // player, the client asks again until it is served.
    std::vector<int> payloads;
    bool queued = false;
    for (int attempt = 0; attempt < 40 && !queued; ++attempt) {
        Buffer request(64);
        request.add(42);
        client->writeServerACK(request);
        queued = eventually(
            [&] {
                for (int value : takeRequests()) {
                    payloads.push_back(value);
                }
                return !payloads.empty();
            },
            500ms);
    }
    ASSERT_TRUE(queued) << "the client's request was not queued";
    EXPECT_EQ(payloads.front(), 42) << "a stranger's datagram reached the request queue";
    for (int value : payloads) {
        EXPECT_EQ(value, 42) << "a stranger's datagram reached the request queue";
    }
    EXPECT_TRUE(log.waitFor("[Information] client got ACK for: "));
    EXPECT_GT(log.count("[Warning] cannot add client at message reception!"), 0u);
    // A stranger's lines are written once a second at most: the log hardly grows.
    EXPECT_LT(log.text().size() - logBefore, 200u * 1024u);
}

TEST_F(HostileTraffic, AServerReadsEveryKindAndGarbageFromItsOwnClientAndStillAnswers) {
    // The test's socket is the server's client: its datagrams go all the way through the header.
    UdpPeer peer;
    ASSERT_TRUE(peer.sendTo(serverPort, message(0, 0, 1)));
    ASSERT_TRUE(eventually([&] { return server->getClient(0).isActive.load(); }));
    Flood flood(peer);
    flood.randomDatagrams(serverPort, 20000);
    flood.everyKindButAcknowledged(serverPort);
    EXPECT_GT(flood.sent, 80000);

    // The random datagrams of kind 0 are queued like any request; a well-formed one still is,
    // after them, and it is acknowledged with its number.
    // Sent again every half second until acknowledged: UDP may drop it while the server's
    // socket is still full of the flood.
    const unsigned long long probe = 987654321;
    bool acknowledged = false;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    auto nextSend = std::chrono::steady_clock::now();
    while (!acknowledged && std::chrono::steady_clock::now() < deadline) {
        if (std::chrono::steady_clock::now() >= nextSend) {
            ASSERT_TRUE(peer.sendTo(serverPort, message(77, probe, 0)));
            nextSend = std::chrono::steady_clock::now() + 500ms;
        }
        const std::optional<UdpPeer::Datagram> reply = peer.receive(100ms);
        if (reply && reply->bytes.size() == 10) {
            Buffer b(10);
            std::copy(reply->bytes.begin(), reply->bytes.end(), b.getData());
            b.setLength(10);
            short kind = -1;
            unsigned long long number = 0;
            acknowledged = b.get(kind) && b.get(number) && kind == 2 && number == probe;
        }
    }
    EXPECT_TRUE(acknowledged);
    std::vector<int> payloads;
    ASSERT_TRUE(eventually(
        [&] {
            for (int value : takeRequests()) {
                payloads.push_back(value);
            }
            return !payloads.empty() && payloads.back() == 77;
        },
        20s));
}

TEST_F(HostileTraffic, AClientDropsStateMessagesAndGarbageFromAStrangerAndKeepsItsServersStates) {
    connectClient();
    const int clientPort = client->getSocket()->getLocalPort();
    UdpPeer stranger;
    Flood flood(stranger);
    flood.randomDatagrams(clientPort, 20000);
    flood.everyKindButAcknowledged(clientPort);
    // Spoofed states numbered beyond anything the server will send: accepted, they would hide
    // every later state of the real server.
    for (int i = 0; i < 2000; ++i) {
        flood.send(clientPort, message(-1, std::numeric_limits<unsigned long long>::max() - i, 1));
    }
    EXPECT_GT(flood.sent, 80000);

    // The server's states come after the flood; UDP may drop some while the client's socket is
    // still full of it, so the server keeps sending. Its first state (number 0) is not shown.
    Buffer b(agentBufferSize);
    unsigned long long number = 0;
    int sent = 5;
    ASSERT_TRUE(eventually(
        [&] {
            Buffer state(64);
            state.add(++sent);
            server->broadcastMessageNACK(state);
            return client->readLastServer(b, number);
        },
        20s));
    int value = 0;
    EXPECT_TRUE(b.get(value));
    EXPECT_GT(value, 6) << "a stranger's datagram reached the mailbox";
    EXPECT_EQ(number, static_cast<unsigned long long>(value - 6));
    EXPECT_GT(log.count("[Warning] client dropped a datagram from"), 0u);
    // A stranger's lines are written once a second at most: the log hardly grows.
    EXPECT_LT(log.text().size(), 200u * 1024u);
}

} // namespace
