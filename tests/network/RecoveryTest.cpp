// The agents where real networks hurt them, on real loopback sockets: a server reached at
// another of its addresses, forged and restarted numbers, clients and servers that restart,
// a stray registration, and requests or acknowledgements lost on the way.
#include "network/Buffer.h"
#include "network/Client.h"
#include "network/Server.h"
#include "network/Socket.h"
#include "tests/network/Messages.h"
#include "tests/network/UdpPeer.h"
#include "tests/support/ForgedUdp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UdpRelay.h"

#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

using korvum::Buffer;
using korvum::Client;
using korvum::Server;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;
using Direction = UdpRelay::Direction;

// A server on an ephemeral port (or a given one), clients made for it, and a loop that plays
// the main threads: the server broadcasts a state every few milliseconds whose payload is
// stateBase plus a count, and every client maintains its connection.
class Recovery : public ::testing::Test {
protected:
    void TearDown() override {
        clients.clear();
        server.reset();
    }

    void startServer(int atPort = 0) {
        server = std::make_unique<Server>(1);
        server->setPort(atPort);
        ASSERT_TRUE(server->initConnection());
        port = server->getSocket()->getLocalPort();
        ASSERT_TRUE(server->initReadPoolClients());
    }

    Client& startClient(const std::string& host, int toPort) {
        clients.push_back(std::make_unique<Client>());
        Client& client = *clients.back();
        client.setServerAddress(host);
        client.setPort(toPort);
        EXPECT_TRUE(client.initConnection());
        EXPECT_TRUE(client.initReadPoolLastServer());
        return client;
    }

    // Plays until done() holds or the limit passes; the result is done().
    bool play(const std::function<bool()>& done, Clock::duration limit = 3s) {
        const Clock::time_point deadline = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > deadline) {
                return false;
            }
            playOnce();
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    void playFor(Clock::duration time) {
        play([] { return false; }, time);
    }

    void playOnce() {
        if (server) {
            Buffer state(64);
            state.add(stateBase + ++statesSent);
            server->broadcastMessageNACK(state);
        }
        for (auto& client : clients) {
            client->maintainConnection();
        }
    }

    // The payload of the newest state the client took since the last call, or -1.
    static int taken(Client& client) {
        Buffer out(1024);
        return client.readLastServer(out) ? valueOf(out) : -1;
    }

    // Plays until the client takes a state of the current server; false after the limit.
    bool playsWithin(Client& client, Clock::duration limit) {
        return play([&] { return taken(client) > stateBase; }, limit);
    }

    LogCapture log; // outlives the agents
    std::unique_ptr<Server> server;
    std::vector<std::unique_ptr<Client>> clients;
    int port = 0;
    int stateBase = 1000;
    int statesSent = 0;
};

// A client configured with any of the host's loopback addresses plays with a server bound to
// every address: the answers leave from the address the client sent to.
class RecoveryAtAddress : public Recovery, public ::testing::WithParamInterface<const char*> {};

TEST_P(RecoveryAtAddress, TheClientGetsItsStatesAndAcknowledgements) {
    startServer();
    Client& client = startClient(GetParam(), port);
    ASSERT_TRUE(playsWithin(client, 3s));
    Buffer request(64);
    request.add(5);
    const unsigned long long number = client.messageId;
    client.writeServerACK(request);
    EXPECT_TRUE(log.waitFor("[Information] client got ACK for: " + std::to_string(number) + "\n"));
    EXPECT_TRUE(play([&] { return client.pendingRequests() == 0; }));
    EXPECT_EQ(log.count("which is not its server"), 0u) << log.text();
    const std::string reply =
        std::string("[Information] sender: ") + GetParam() + " Port: " + std::to_string(port);
    EXPECT_GT(log.count(reply), 0u);
}

INSTANTIATE_TEST_SUITE_P(Loopback, RecoveryAtAddress, ::testing::Values("127.0.0.1", "127.0.0.2"));

// Only the server's port at the address the client sent to feeds the client; datagrams forged
// with any other source are dropped. Needs a raw socket.
TEST_F(Recovery, TheClientTakesStatesOnlyFromItsServersAddressAndPort) {
    ForgedUdp forger;
    if (!forger.isOpen()) {
        GTEST_SKIP() << "forging a source address needs a raw socket (root)";
    }
    startServer();
    Client& client = startClient("127.0.0.2", port);
    ASSERT_TRUE(playsWithin(client, 3s));
    const int clientPort = client.getSocket()->getLocalPort();
    struct Source {
        const char* address;
        int port;
        bool taken;
    };
    const Source sources[] = {{"127.0.0.3", port, false},
                              {"127.0.0.1", port, false},
                              {"127.0.0.2", port + 1, false},
                              {"127.0.0.2", port, true}};
    unsigned long long number = 1u << 30;
    for (const Source& source : sources) {
        Buffer drain(1024);
        client.readLastServer(drain);
        ASSERT_TRUE(
            forger.send(source.address, source.port, "127.0.0.1", clientPort, message(666, ++number, 1)));
        // Nothing newer comes from the real server meanwhile: it is not playing.
        const bool arrived = [&] {
            for (int i = 0; i < 100; ++i) {
                Buffer out(1024);
                if (client.readLastServer(out)) {
                    return valueOf(out) == 666;
                }
                std::this_thread::sleep_for(2ms);
            }
            return false;
        }();
        EXPECT_EQ(arrived, source.taken) << source.address << ":" << source.port;
    }
    EXPECT_GE(log.count("[Warning] client dropped a datagram from "), 1u);
}

// One forged state numbered 2^64-1 with the server's address: the client follows its real
// server again within a second.
TEST_F(Recovery, AForgedHugeNumberFreezesTheClientForLessThanASecond) {
    ForgedUdp forger;
    if (!forger.isOpen()) {
        GTEST_SKIP() << "forging a source address needs a raw socket (root)";
    }
    startServer();
    Client& client = startClient("127.0.0.1", port);
    ASSERT_TRUE(playsWithin(client, 3s));
    ASSERT_TRUE(forger.send("127.0.0.1", port, "127.0.0.1", client.getSocket()->getLocalPort(),
                            message(666, std::numeric_limits<unsigned long long>::max(), 1)));
    ASSERT_TRUE(play([&] { return taken(client) == 666; }, 2s)) << "the forgery reaches the mailbox";
    const Clock::time_point forged = Clock::now();
    ASSERT_TRUE(playsWithin(client, 3s));
    EXPECT_LT(Clock::now() - forged, 1s);
}

// A server restarted on the same port numbers its states from 0 again: the client registers
// with it by itself and shows it within a second.
TEST_F(Recovery, ARestartedServerIsShownWithinASecond) {
    startServer();
    Client& client = startClient("127.0.0.1", port);
    ASSERT_TRUE(playsWithin(client, 3s));
    playFor(500ms); // numbers well above those the new server starts with
    const int samePort = port;
    server.reset();
    playFor(1s); // the time a server takes to start again
    startServer(samePort);
    stateBase = 2000;
    statesSent = 0;
    const Clock::time_point restarted = Clock::now();
    ASSERT_TRUE(playsWithin(client, 3s));
    EXPECT_LT(Clock::now() - restarted, 1s);
}

// A client that restarts (a new port), or that comes after a stray registration from a
// socket that then closed, takes over the silent entry and plays within three seconds.
enum class Predecessor { RestartedClient, StrayRegistration };

class RecoveryRejoin : public Recovery, public ::testing::WithParamInterface<Predecessor> {};

TEST_P(RecoveryRejoin, ANewClientPlaysWithinThreeSeconds) {
    startServer();
    if (GetParam() == Predecessor::RestartedClient) {
        Client& first = startClient("127.0.0.1", port);
        ASSERT_TRUE(playsWithin(first, 3s));
        clients.clear();
    } else {
        UdpPeer stray;
        ASSERT_TRUE(stray.sendTo(port, message(0, 0, 1)));
        ASSERT_TRUE(play([&] { return server->getClient(0).isActive.load(); }));
    }
    const Clock::time_point start = Clock::now();
    Client& next = startClient("127.0.0.1", port);
    ASSERT_TRUE(playsWithin(next, 5s));
    EXPECT_LT(Clock::now() - start, 3s);
    EXPECT_EQ(server->clientAddress(0).port, next.getSocket()->getLocalPort());
    EXPECT_EQ(log.count("[Information] a new client takes the entry of a client silent for "), 1u);
}

INSTANTIATE_TEST_SUITE_P(Predecessors, RecoveryRejoin,
                         ::testing::Values(Predecessor::RestartedClient, Predecessor::StrayRegistration));

// A second client while the first plays is refused for as long as the first keeps its
// registration alive, even when the first sends nothing else.
TEST_F(Recovery, ALiveClientIsNeverDisplaced) {
    startServer();
    Client& first = startClient("127.0.0.1", port);
    ASSERT_TRUE(playsWithin(first, 3s));
    Client& second = startClient("127.0.0.1", port);
    int firstTook = 0;
    bool secondTook = false;
    play(
        [&] {
            firstTook += taken(first) > 0 ? 1 : 0;
            secondTook = secondTook || taken(second) > 0;
            return secondTook;
        },
        Server::defaultSilenceLimit + 1s);
    EXPECT_FALSE(secondTook);
    EXPECT_GT(firstTook, 100);
    EXPECT_EQ(server->clientAddress(0).port, first.getSocket()->getLocalPort());
    EXPECT_GT(log.count("[Warning] cannot add client at message reception!"), 0u);
    EXPECT_EQ(log.count("a new client takes the entry"), 0u);
}

// A request sent again is acknowledged again but handled once; a connection message numbered
// 0 tells that the client numbers from 0 again.
TEST_F(Recovery, TheServerHandlesEachRequestNumberOnce) {
    startServer();
    UdpPeer peer;
    ASSERT_TRUE(peer.sendTo(port, message(0, 0, 1)));
    for (int copy = 0; copy < 3; ++copy) {
        ASSERT_TRUE(peer.sendTo(port, message(55, 5, 0)));
    }
    ASSERT_TRUE(peer.sendTo(port, message(66, 6, 0)));
    ASSERT_TRUE(peer.sendTo(port, message(0, 0, 1)));
    ASSERT_TRUE(peer.sendTo(port, message(56, 5, 0)));
    std::multiset<unsigned long long> acknowledged;
    for (int i = 0; i < 5; ++i) {
        const auto ack = peer.receive(2000ms);
        ASSERT_TRUE(ack.has_value());
        ASSERT_EQ(ack->bytes.size(), 10u);
        EXPECT_EQ(UdpRelay::kindOf(ack->bytes), 2);
        acknowledged.insert(UdpRelay::numberOf(ack->bytes));
    }
    EXPECT_EQ(acknowledged.count(5), 4u);
    EXPECT_EQ(acknowledged.count(6), 1u);
    std::vector<int> handled;
    ASSERT_TRUE(play([&] {
        while (std::unique_ptr<Buffer> request{server->feedRequest()}) {
            handled.push_back(valueOf(*request));
        }
        return handled.size() >= 3;
    }));
    EXPECT_EQ(handled, (std::vector<int>{55, 66, 56}));
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(server->hasRequest());
}

// The server's requests as the main thread takes them: payload -> times handled.
std::map<int, int> drainRequests(Server& server, std::map<int, int> handled = {}) {
    while (std::unique_ptr<Buffer> request{server.feedRequest()}) {
        ++handled[valueOf(*request)];
    }
    return handled;
}

// A request or its acknowledgement lost on the way: the client sends the request again and
// the server handles it once.
struct LostCase {
    const char* name;
    Direction lost;
    short kind;
};

class RecoveryLost : public Recovery, public ::testing::WithParamInterface<LostCase> {};

TEST_P(RecoveryLost, TheRequestIsSentAgainAndHandledOnce) {
    startServer();
    const LostCase lost = GetParam();
    std::atomic<int> requestsSeen{0};
    bool droppedOne = false; // relay thread only
    UdpRelay relay(port, [&](Direction direction, const std::vector<std::uint8_t>& bytes) {
        if (direction == Direction::ToServer && UdpRelay::kindOf(bytes) == 0) {
            ++requestsSeen;
        }
        if (!droppedOne && direction == lost.lost && UdpRelay::kindOf(bytes) == lost.kind) {
            droppedOne = true;
            return true;
        }
        return false;
    });
    ASSERT_TRUE(relay.isRunning());
    Client& client = startClient("127.0.0.1", relay.port());
    ASSERT_TRUE(playsWithin(client, 3s));
    Buffer request(64);
    request.add(77);
    client.writeServerACK(request);
    std::map<int, int> handled;
    ASSERT_TRUE(play([&] {
        handled = drainRequests(*server, handled);
        return client.pendingRequests() == 0 && handled[77] > 0;
    }));
    EXPECT_EQ(relay.dropped(lost.lost), 1);
    EXPECT_EQ(requestsSeen, 2) << "sent once more";
    std::this_thread::sleep_for(100ms);
    handled = drainRequests(*server, handled);
    EXPECT_EQ(handled[77], 1);
}

INSTANTIATE_TEST_SUITE_P(Losses, RecoveryLost,
                         ::testing::Values(LostCase{"Request", Direction::ToServer, 0},
                                           LostCase{"Acknowledgement", Direction::ToClient, 2}),
                         [](const ::testing::TestParamInfo<LostCase>& info) {
                             return std::string(info.param.name);
                         });

// A request that never gets through is sent a few times and then given up, unless a newer
// request of its topic supersedes it: then it is not sent again at all.
TEST_F(Recovery, ASupersededRequestIsNotSentAgainAndALostOneIsGivenUp) {
    startServer();
    constexpr int topic = 1;
    std::atomic<unsigned long long> blocked{std::numeric_limits<unsigned long long>::max()};
    std::atomic<int> blockedSendings{0};
    UdpRelay relay(port, [&](Direction direction, const std::vector<std::uint8_t>& bytes) {
        const bool isBlocked = direction == Direction::ToServer && UdpRelay::kindOf(bytes) == 0 &&
                               UdpRelay::numberOf(bytes) == blocked;
        blockedSendings += isBlocked ? 1 : 0;
        return isBlocked;
    });
    ASSERT_TRUE(relay.isRunning());
    Client& client = startClient("127.0.0.1", relay.port());
    ASSERT_TRUE(playsWithin(client, 3s));

    Buffer older(64);
    older.add(1);
    blocked = client.messageId;
    client.writeServerACK(older, topic);
    Buffer newer(64);
    newer.add(2);
    client.writeServerACK(newer, topic);
    std::map<int, int> handled;
    ASSERT_TRUE(play([&] {
        handled = drainRequests(*server, handled);
        return handled[2] == 1;
    }));
    playFor(500ms);
    EXPECT_EQ(blockedSendings, 1);
    EXPECT_EQ(drainRequests(*server, handled).count(1), 0u);

    Buffer lost(64);
    lost.add(3);
    blockedSendings = 0;
    blocked = client.messageId;
    client.writeServerACK(lost);
    EXPECT_TRUE(play([&] { return client.pendingRequests() == 0; }, 5s));
    EXPECT_EQ(blockedSendings, korvum::PendingRequests::maxSendings);
}

// Ten in a hundred datagrams lost each way, states and keep-alives included: at least 99 of
// 100 requests are handled, none twice.
TEST_F(Recovery, AtTenPercentLossEachWayRequestsAreHandledOnce) {
    startServer();
    std::mt19937 random(1610);
    std::uniform_int_distribution<int> percent(0, 99);
    UdpRelay relay(port, [&](Direction, const std::vector<std::uint8_t>&) { return percent(random) < 10; });
    ASSERT_TRUE(relay.isRunning());
    Client& client = startClient("127.0.0.1", relay.port());
    ASSERT_TRUE(playsWithin(client, 3s));
    std::map<int, int> handled;
    for (int i = 0; i < 100; ++i) {
        Buffer request(64);
        request.add(i);
        client.writeServerACK(request);
        playOnce();
        std::this_thread::sleep_for(5ms);
        handled = drainRequests(*server, handled);
    }
    play(
        [&] {
            handled = drainRequests(*server, handled);
            return client.pendingRequests() == 0;
        },
        5s);
    std::this_thread::sleep_for(100ms);
    handled = drainRequests(*server, handled);
    int once = 0;
    for (const auto& [payload, times] : handled) {
        EXPECT_EQ(times, 1) << "request " << payload;
        once += times == 1 ? 1 : 0;
    }
    EXPECT_GE(once, 99);
    EXPECT_GT(relay.dropped(Direction::ToServer), 0);
    EXPECT_GT(relay.dropped(Direction::ToClient), 0);
}

} // namespace
