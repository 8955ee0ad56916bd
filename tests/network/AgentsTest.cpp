#include "network/Buffer.h"
#include "network/Client.h"
#include "network/Server.h"
#include "network/Socket.h"
#include "tests/support/LogCapture.h"

#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using korvum::Buffer;
using korvum::Client;
using korvum::Server;
using korvum::Socket;

namespace {

// Waits until check() holds; gives up after a few seconds.
template <typename Check> bool eventually(Check check) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (check()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

Buffer payload(int value) {
    Buffer b(64);
    b.add(value);
    return b;
}

// The next queued request; the reading thread queues a request just after acknowledging it.
std::unique_ptr<Buffer> nextRequest(Server& server) {
    std::unique_ptr<Buffer> request;
    eventually([&] {
        request.reset(server.feedRequest());
        return request != nullptr;
    });
    return request;
}

// A server for clientCount clients, reading on an ephemeral loopback port, and the clients
// made for it. The log capture outlives every agent; the agents are stopped within a bound.
class Agents : public ::testing::Test {
protected:
    void TearDown() override {
        stopWithin([this] {
            clients.clear();
            server.reset();
        });
    }

    void startServer(int clientCount) {
        server = std::make_unique<Server>(clientCount);
        server->setPort(0);
        ASSERT_TRUE(server->initConnection());
        port = server->getSocket()->getLocalPort();
        agentPorts.push_back(port);
        ASSERT_TRUE(server->initReadPoolClients());
    }

    // A connected client; its connection message has reached the server when this returns.
    Client& connectClient() {
        const std::size_t seen = log.count("[Success] server got message! Type is: ");
        Client& client = connectClientQuietly();
        EXPECT_TRUE(log.waitFor("[Success] server got message! Type is: ", seen + 1));
        return client;
    }

    // A client aimed at port that has sent its connection message and is reading.
    Client& connectClientQuietly() {
        clients.push_back(std::make_unique<Client>());
        Client& client = *clients.back();
        client.setServerAddress("127.0.0.1");
        client.setPort(port);
        EXPECT_TRUE(client.initConnection());
        EXPECT_TRUE(client.initReadPoolLastServer());
        agentPorts.push_back(client.getSocket()->getLocalPort());
        return client;
    }

    // Runs action, which stops agents; if it has not returned after a while, datagrams to
    // every agent release a receive that was not woken, so that the test still ends.
    void stopWithin(const std::function<void()>& action) {
        std::future<void> done = std::async(std::launch::async, action);
        if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
            return;
        }
        ADD_FAILURE() << "an agent did not stop";
        for (int round = 0;
             round < 100 && done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready;
             ++round) {
            for (int target : agentPorts) {
                strangerAimedAt(target)->send(payload(0));
            }
        }
        done.get();
    }

    // A bare socket aimed at the given port, with its local port given by a first send.
    std::unique_ptr<Socket> strangerAimedAt(int targetPort) {
        auto stranger = std::make_unique<Socket>();
        stranger->host = "127.0.0.1";
        stranger->port = targetPort;
        EXPECT_TRUE(stranger->connectTo());
        return stranger;
    }

    Buffer ackFor(unsigned long long number) {
        Buffer b(10);
        b.add(number);
        b.add(static_cast<short>(2));
        return b;
    }

    LogCapture log;
    std::unique_ptr<Server> server;
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<int> agentPorts;
    int port = 0;
};

TEST_F(Agents, ConnectionMessageRegistersTheClient) {
    startServer(1);
    EXPECT_FALSE(server->getClient(0).isActive);
    Client& client = connectClient();
    ASSERT_TRUE(eventually([&] { return server->getClient(0).isActive.load(); }));
    EXPECT_EQ(server->getClient(0).address.port, client.getSocket()->getLocalPort());
    EXPECT_TRUE(log.waitFor("[Information] server got message! Id is: 0\n"));
    EXPECT_NE(log.text().find("[Success] server got message! Type is: 1\n"), std::string::npos);
    EXPECT_NE(log.text().find("[Information] client is sending connection message to server !\n"),
              std::string::npos);
    EXPECT_EQ(client.messageId, 1u);
    // Kind 1 is only logged.
    EXPECT_FALSE(server->hasRequest());
    EXPECT_EQ(log.count("[Information] client got ACK for: "), 0u);
}

TEST_F(Agents, RequestsAreAcknowledgedAndQueuedInOrder) {
    startServer(1);
    Client& client = connectClient();
    for (int i = 0; i < 3; ++i) {
        Buffer request = payload(100 + i);
        EXPECT_TRUE(client.writeServerACK(request));
    }
    for (int number = 1; number <= 3; ++number) {
        EXPECT_TRUE(log.waitFor("[Information] client got ACK for: " + std::to_string(number) + "\n"));
    }
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<Buffer> request = nextRequest(*server);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->getLength(), 4u); // the header is gone
        int value = 0;
        ASSERT_TRUE(request->get(value));
        EXPECT_EQ(value, 100 + i);
    }
    EXPECT_FALSE(server->hasRequest());
    EXPECT_EQ(server->feedRequest(), nullptr);
}

TEST_F(Agents, MailboxKeepsTheNewestServerMessageAndRefusesNumberZero) {
    startServer(1);
    Client& client = connectClient();
    const std::string fromServer = "[Information] sender: 127.0.0.1 Port: " + std::to_string(port) + "\n";

    Buffer first = payload(0);
    ASSERT_TRUE(server->broadcastMessageNACK(first)); // number 0
    ASSERT_TRUE(log.waitFor(fromServer, 1));
    Buffer out(1024);
    EXPECT_FALSE(client.readLastServer(out));

    for (int i = 1; i <= 3; ++i) {
        Buffer state = payload(i * 10);
        ASSERT_TRUE(server->sendMessageNACK(state, 0));
    }
    ASSERT_TRUE(log.waitFor(fromServer, 4));
    unsigned long long number = 0;
    ASSERT_TRUE(eventually([&] { return client.readLastServer(out, number); }));
    EXPECT_EQ(number, 3u);
    int value = 0;
    ASSERT_TRUE(out.get(value));
    EXPECT_EQ(value, 30);
    EXPECT_FALSE(client.readLastServer(out));
}

TEST_F(Agents, SecondClientIsRefusedWhileTheFirstKeepsWorking) {
    startServer(1);
    Client& first = connectClient();
    Client& second = connectClient();
    EXPECT_TRUE(log.waitFor("[Warning] cannot add client at message reception!\n", 1));

    Buffer refused = payload(99);
    second.writeServerACK(refused);
    Buffer accepted = payload(7);
    first.writeServerACK(accepted);
    ASSERT_TRUE(log.waitFor("[Information] client got ACK for: 1\n"));
    // The second client's request reached the socket first, so it has been handled by now;
    // within the same second the refusal is not written again.
    EXPECT_EQ(log.count("[Warning] cannot add client at message reception!\n"), 1u);
    EXPECT_EQ(log.count("[Information] client got ACK for: "), 1u);

    std::unique_ptr<Buffer> request = nextRequest(*server);
    ASSERT_NE(request, nullptr);
    int value = 0;
    ASSERT_TRUE(request->get(value));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(server->feedRequest(), nullptr);

    Buffer state = payload(5);
    server->broadcastMessageNACK(state); // number 0, refused by the mailbox
    Buffer state1 = payload(6);
    server->broadcastMessageNACK(state1);
    Buffer out(1024);
    ASSERT_TRUE(eventually([&] { return first.readLastServer(out); }));
    EXPECT_FALSE(second.readLastServer(out));
}

TEST_F(Agents, ShortDatagramsAreIgnoredByTheServer) {
    startServer(1);
    auto stranger = strangerAimedAt(port);
    Buffer shortMessage(9);
    shortMessage.add(true);
    shortMessage.add(0ull); // ends like kind 0 with a missing number byte
    ASSERT_TRUE(stranger->send(shortMessage));
    Buffer request = payload(3);
    request.add(0ull);
    request.add(static_cast<short>(0));
    ASSERT_TRUE(stranger->send(request));

    Buffer ack(64);
    ASSERT_TRUE(stranger->receive(ack));
    unsigned long long number = 99;
    short kind = -1;
    ASSERT_TRUE(ack.get(kind) && ack.get(number));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(ack.getLength(), 0u);
    EXPECT_EQ(log.count("[Success] server got message! Type is: "), 1u);
    std::unique_ptr<Buffer> queued = nextRequest(*server);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->getLength(), 4u);
    EXPECT_EQ(server->feedRequest(), nullptr);
}

TEST_F(Agents, ShortDatagramsAreIgnoredByTheClient) {
    startServer(1);
    Client& client = connectClient();
    ASSERT_TRUE(eventually([&] { return server->getClient(0).isActive.load(); }));
    Buffer shortMessage(9);
    shortMessage.add(true);
    shortMessage.add(0ull);
    shortMessage.getData()[7] = 2; // would read as an acknowledgement
    ASSERT_TRUE(server->sendMessage(shortMessage, 0));
    Buffer skip = payload(0);
    server->broadcastMessageNACK(skip);
    Buffer state = payload(42);
    server->broadcastMessageNACK(state);
    Buffer out(1024);
    ASSERT_TRUE(eventually([&] { return client.readLastServer(out); }));
    EXPECT_EQ(log.count("[Information] client got ACK for: "), 0u);
}

TEST_F(Agents, ClientIgnoresDatagramsFromAnyoneButItsServer) {
    startServer(1);
    Client& client = connectClient();
    auto stranger = strangerAimedAt(client.getSocket()->getLocalPort());
    Buffer forged = payload(666);
    forged.add(5ull);
    forged.add(static_cast<short>(1));
    ASSERT_TRUE(stranger->send(forged));
    Buffer forgedAck = ackFor(77);
    ASSERT_TRUE(stranger->send(forgedAck));

    Buffer skip = payload(0);
    server->broadcastMessageNACK(skip);
    Buffer state = payload(1);
    server->broadcastMessageNACK(state); // number 1, refused if the forged 5 had been taken
    Buffer out(1024);
    unsigned long long number = 0;
    ASSERT_TRUE(eventually([&] { return client.readLastServer(out, number); }));
    EXPECT_EQ(number, 1u);
    int value = 0;
    ASSERT_TRUE(out.get(value));
    EXPECT_EQ(value, 1);
    const std::string dropped = "[Warning] client dropped a datagram from 127.0.0.1 Port: " +
                                std::to_string(stranger->getLocalPort()) + ", which is not its server\n";
    EXPECT_EQ(log.count(dropped), 1u) << "the second drop within a second is only counted";
    EXPECT_EQ(log.count("[Information] client got ACK for: "), 0u);
}

TEST_F(Agents, ClientAcknowledgesAKindZeroMessageFromTheServer) {
    startServer(1);
    connectClient();
    ASSERT_TRUE(eventually([&] { return server->getClient(0).isActive.load(); }));
    Buffer request = payload(1);
    request.add(41ull);
    request.add(static_cast<short>(0));
    ASSERT_TRUE(server->sendMessage(request, 0));
    EXPECT_TRUE(log.waitFor("[Success] server got message! Type is: 2\n"));
    EXPECT_TRUE(log.waitFor("[Information] server got message! Id is: 41\n"));
}

TEST_F(Agents, BroadcastWithoutClientsUsesANumberAndSendsNothing) {
    startServer(2);
    Buffer b = payload(1);
    EXPECT_TRUE(server->broadcastMessageNACK(b));
    EXPECT_EQ(server->messageId, 1u);
    EXPECT_FALSE(server->sendMessage(b, 0));
    EXPECT_FALSE(server->sendMessageNACK(b, 1));
    EXPECT_FALSE(server->sendMessage(b, 2));
    EXPECT_FALSE(server->sendMessage(b, -1));
}

TEST_F(Agents, ReadingTwiceIsRefused) {
    startServer(1);
    EXPECT_FALSE(server->initReadPoolClients());
    Client& client = connectClient();
    EXPECT_FALSE(client.initReadPoolLastServer());
    EXPECT_EQ(log.count("[ERROR] client is already reading server in pooling !\n"), 2u);
}

TEST_F(Agents, ClientWithoutAServerKeepsReadingUntilStopped) {
    // A port that was just free: nothing listens there.
    Socket probe;
    probe.port = 0;
    ASSERT_TRUE(probe.openConnections());
    port = probe.getLocalPort();
    probe.end();
    Client& client = connectClientQuietly();
    Buffer request = payload(1);
    client.writeServerACK(request);
    // The reading thread is still there after the refusals of the closed port: it logs
    // the datagram of a stranger.
    auto stranger = strangerAimedAt(client.getSocket()->getLocalPort());
    ASSERT_TRUE(stranger->send(payload(2)));
    EXPECT_TRUE(log.waitFor("[Warning] client dropped a datagram from 127.0.0.1"));
    EXPECT_EQ(log.count("[ERROR] client cannot read server messages !"), 0u);
    Buffer out(1024);
    EXPECT_FALSE(client.readLastServer(out));
}

enum class StopPath { EndReadingThenConnection, ConnectionOnly, DestructionOnly, ReleaseSocket };

class AgentsStop : public Agents, public ::testing::WithParamInterface<StopPath> {};

TEST_P(AgentsStop, BothAgentsStopAndJoin) {
    startServer(1);
    Client& client = connectClient();
    stopWithin([&] {
        switch (GetParam()) {
        case StopPath::EndReadingThenConnection:
            EXPECT_TRUE(client.endReadPoolLastServer());
            EXPECT_TRUE(client.endConnection());
            EXPECT_TRUE(server->endReadPoolClients());
            EXPECT_TRUE(server->endConnection());
            EXPECT_EQ(log.count("[Information] client requested end of pooling\n"), 2u);
            break;
        case StopPath::ConnectionOnly:
            EXPECT_TRUE(client.endConnection());
            EXPECT_TRUE(server->endConnection());
            break;
        case StopPath::DestructionOnly:
            clients.clear();
            server.reset();
            break;
        case StopPath::ReleaseSocket:
            client.releaseSocket();
            server->releaseSocket();
            break;
        }
    });
    // Each reading thread has left its loop and been waited for.
    EXPECT_EQ(log.count("[Information] client is ending pooling\n"), 1u);
    EXPECT_EQ(log.count("[Information] server is ending pooling\n"), 1u);
    if (!clients.empty()) {
        EXPECT_FALSE(clients[0]->isReading);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, AgentsStop,
                         ::testing::Values(StopPath::EndReadingThenConnection, StopPath::ConnectionOnly,
                                           StopPath::DestructionOnly, StopPath::ReleaseSocket));

TEST_F(Agents, ServerReadsAgainAfterItsThreadWasStopped) {
    startServer(1);
    EXPECT_TRUE(server->endConnection());
    ASSERT_TRUE(server->initConnection());
    port = server->getSocket()->getLocalPort();
    ASSERT_TRUE(server->initReadPoolClients());
    Client& client = connectClient();
    Buffer request = payload(8);
    client.writeServerACK(request);
    EXPECT_TRUE(log.waitFor("[Information] client got ACK for: 1\n"));
}

} // namespace
